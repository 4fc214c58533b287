/* The one exported entry point. Written in C so that the name main carries no
   special meaning to the compiler; cdecl, exported undecorated. */
#include <stddef.h>

struct AEffect;
struct AEffect* NimboCreateEffect(void* hostCallback);

#if defined(_WIN32)
#define NIMBO_EXPORT __declspec(dllexport)
#else
#define NIMBO_EXPORT __attribute__((visibility("default")))
#endif

NIMBO_EXPORT struct AEffect* main(void* hostCallback) { return NimboCreateEffect(hostCallback); }
