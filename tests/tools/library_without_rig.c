/* A shared object that loads but has none of Hamlib's functions: put in a folder as
   libhamlib.so.4 and named by LD_LIBRARY_PATH, it stands for a broken Hamlib install. */
int library_without_rig(void) { return 0; }
