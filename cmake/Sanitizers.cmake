# Instrumentation every target is built with: the sanitizers, and libFuzzer's coverage in a
# fuzz build. Set in the cache, so that the build and its tests can ask what they are in.

set(NUV_SANITIZERS "" CACHE STRING
  "Sanitizers to build every target with, as -fsanitize takes them (address,undefined or thread); empty for none")

if(NUV_SANITIZERS)
  add_compile_options(-fsanitize=${NUV_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${NUV_SANITIZERS})
endif()

if(NUV_FUZZ)
  # Every library a fuzz target links reports its coverage to libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
