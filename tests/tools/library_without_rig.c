/* A shared object that loads but has none of Hamlib's or libsndfile's functions: put in a
   folder as libhamlib.so.4 or libsndfile.so.1 and named by LD_LIBRARY_PATH, it stands for a
   broken install of the library. */
int library_without_rig(void) { return 0; }
