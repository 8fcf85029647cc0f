# Run by cmake --install: the man pages, with the documents they name where
# this install puts them. The prefix is known only now (--prefix), so the
# pages are written here rather than when the build is configured.
#   velmora_man_source: the man/ folder; velmora_man_work: a folder of the
#   build; velmora_man_dir, velmora_doc_dir: as GNUInstallDirs gives them.
foreach(dir man doc)
  if(IS_ABSOLUTE "${velmora_${dir}_dir}")
    set(${dir}_dir "${velmora_${dir}_dir}")
  else()
    set(${dir}_dir "${CMAKE_INSTALL_PREFIX}/${velmora_${dir}_dir}")
  endif()
endforeach()
# A "-" in a man page is a hyphen unless escaped; a path needs the minus.
string(REPLACE "-" "\\-" doc_dir_in_roff "${doc_dir}")

file(GLOB_RECURSE pages RELATIVE "${velmora_man_source}" "${velmora_man_source}/*.[0-9]")
foreach(page IN LISTS pages)
  file(READ "${velmora_man_source}/${page}" text)
  string(REPLACE "/usr/share/doc/velmora" "${doc_dir_in_roff}" text "${text}")
  get_filename_component(folder "${page}" DIRECTORY)
  file(WRITE "${velmora_man_work}/${page}" "${text}")
  file(INSTALL "${velmora_man_work}/${page}" DESTINATION "${man_dir}/${folder}")
endforeach()
