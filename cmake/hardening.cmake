# The Release builds get the protections Debian's package build has, where
# the compiler and linker know them: stack protector, _FORTIFY_SOURCE, PIE
# and relocations made read-only at start. The package build (build type
# None) takes its own from dpkg-buildflags.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(release $<CONFIG:Release,MinSizeRel>)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

check_cxx_compiler_flag(-fstack-protector-strong VELMORA_HAVE_STACK_PROTECTOR)
if(VELMORA_HAVE_STACK_PROTECTOR)
  add_compile_options($<${release}:-fstack-protector-strong>)
endif()
# Some compilers define it already, at another level.
add_compile_options($<${release}:-U_FORTIFY_SOURCE> $<${release}:-D_FORTIFY_SOURCE=2>)

check_linker_flag(CXX LINKER:-z,relro,-z,now VELMORA_HAVE_RELRO_NOW)
if(VELMORA_HAVE_RELRO_NOW)
  add_link_options($<${release}:LINKER:-z,relro,-z,now>)
endif()
