# How every program of rovi's is compiled and linked: the warnings, and the
# sanitizers, the fuzzing instrumentation or the hardening, whichever the
# build asks for.  Each of rovi's targets links rovi_build_flags, so that
# the flags reach rovi's own code and no one else's (GoogleTest, the
# libraries a generator links).

add_library(rovi_build_flags INTERFACE)
target_compile_options(rovi_build_flags INTERFACE -Wall -Wextra -Wpedantic)

if(ROVI_SANITIZE)
  target_compile_options(rovi_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(rovi_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(ROVI_FUZZ)
  # The library is instrumented for coverage too; libFuzzer's own main is
  # linked into the fuzz programs alone (tests/fuzz/CMakeLists.txt).
  target_compile_options(rovi_build_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(rovi_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The hardening Debian builds its packages with, for every build that is not
# instrumented (the sanitizers bring checks and runtimes of their own):
# stack protector, fortified libc calls where the optimiser can size their
# buffers, position-independent code (a position-independent executable,
# linked with -pie once check_pie_supported has run), and relocations made
# read-only once resolved at start-up.
if(NOT ROVI_SANITIZE AND NOT ROVI_FUZZ)
  target_compile_options(rovi_build_flags INTERFACE
    -fstack-protector-strong $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  set_target_properties(rovi_build_flags PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  target_link_options(rovi_build_flags INTERFACE -Wl,-z,relro,-z,now)
endif()
