# Warnings, sanitizers and the static Windows runtime.
add_library(nimbo_warnings INTERFACE)
target_compile_options(nimbo_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)

# The reverb's output is defined to the bit: every product and sum rounded on
# its own. Without this, GCC (and clang) may fuse a multiply and an add into
# one operation wherever the target has FMA, and the output changes. Applied
# to every source, so the tests' per-tick model is built the same way.
add_compile_options(-ffp-contract=off)

if(NIMBO_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  string(REPLACE ";" "," _nimbo_san "${NIMBO_SANITIZE}")
  add_compile_options(-fsanitize=${_nimbo_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_nimbo_san})
endif()

if(WIN32)
  # No MinGW runtime DLL may travel with the plug-in: link libgcc, libstdc++
  # and winpthread into every Windows binary.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # SSE math on the 32-bit target too: the reverb's sums are specified in
  # single precision, and x87 excess precision would change the results.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
endif()
