/* A shared object that loads but has none of Hamlib's, libsndfile's or libnats's functions:
   put in a folder as libhamlib.so.4, libsndfile.so.1 or libnats.so.3.4 and named by
   LD_LIBRARY_PATH, it stands for a broken install of the library. */
int library_without_rig(void) { return 0; }
