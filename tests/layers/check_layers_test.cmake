# The layer check run on small trees of its own: an include the table
# forbids is refused in every file but the programs' own mains, a file
# merely named like a main included.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# Each case: a file, the folder its include reaches, and whether the check
# must refuse it.
foreach(case
    "common/program_main.cpp;receipt;refused"
    "common/numbers.cpp;receipt;refused"
    "listdel/list_tool_main.cpp;receipt;refused"
    "receipt/velmora_main.cpp;escp;allowed"
    "listdel/zeilex_main.cpp;platform/terminal;allowed")
  list(GET case 0 file)
  list(GET case 1 reached)
  list(GET case 2 expected)
  set(tree ${WORK_DIR}/tree)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${reached}/reached.h "#pragma once\n")
  file(WRITE ${tree}/${file} "#include \"${reached}/reached.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    set(found allowed)
  else()
    set(found refused)
    if(NOT out MATCHES "${file}:1: [a-z/]+ may not include ${reached}")
      message("${file}: refused without naming the include:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  if(NOT found STREQUAL expected)
    message("${file} including ${reached}: ${found}, expected ${expected}\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check cases failed")
endif()
message("every layer check case as expected")
