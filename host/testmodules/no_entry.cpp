// A module without the entry point.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 1; }
