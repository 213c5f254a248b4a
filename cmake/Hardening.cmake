# The hardening Debian builds its packages with: stack protector, fortified libc calls,
# position-independent executables and read-only relocations bound at start-up. On by
# default; the hardening test checks the result on the built program.
option(VESKORA_HARDENING "Build with the hardening flags Debian uses" ON)

if(VESKORA_HARDENING AND WIN32)
  # The Windows counterparts: address-space randomisation (64-bit), no executable data.
  # The stack protector would need libssp and _FORTIFY_SOURCE mingw's own, so both stay off.
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
elseif(VESKORA_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  add_compile_options(-fstack-protector-strong)
  # Stack-clash protection exists on some architectures only.
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fstack-clash-protection VESKORA_HAS_STACK_CLASH_PROTECTION)
  if(VESKORA_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  # Fortified calls need the optimiser; the sanitizers check the same calls themselves and
  # would be bypassed by the fortified versions.
  if(NOT VESKORA_SANITIZE)
    add_compile_options(
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(-Wl,-z,relro,-z,now)
endif()
