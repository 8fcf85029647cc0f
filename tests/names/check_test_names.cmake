# Fails on every test whose name or parameter is printed as its bytes or a
# memory address: such a name says nothing and changes from run to run.
#   cmake -DBUILD_DIR=<build folder> -P check_test_names.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BUILD_DIR} -N
  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(unreadable 0)
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "Test +#")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  if(line MATCHES "-byte object <|0x[0-9a-f][0-9a-f][0-9a-f][0-9a-f]+|pointing to")
    string(REGEX REPLACE "^ *Test +#[0-9]+: " "" name "${line}")
    message("${name}")
    math(EXPR unreadable "${unreadable} + 1")
  endif()
endforeach()
if(unreadable GREATER 0)
  message(FATAL_ERROR "${unreadable} test names print a parameter as bytes or an address: "
    "give the parameter's type a PrintTo that names it")
endif()
message("${count} test names, each parameter printed by name")
