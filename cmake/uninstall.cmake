# Removes every file that MANIFEST (a build's install_manifest.txt) lists,
# then the folders of the project's own that this leaves empty, such as
# share/doc/teamsheet; shared folders such as bin/ stay.
#   cmake -DMANIFEST=build-release/install_manifest.txt -P uninstall.cmake
# The manifest names the files without DESTDIR: set it as for the install.
if(NOT EXISTS ${MANIFEST})
  message(FATAL_ERROR "${MANIFEST} is missing: nothing was installed from this build")
endif()
file(STRINGS ${MANIFEST} installed)
set(folders "")
foreach(file IN LISTS installed)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS ${file} OR IS_SYMLINK ${file})
    message(STATUS "Removing ${file}")
    file(REMOVE ${file})
  endif()
  get_filename_component(folder ${file} DIRECTORY)
  list(APPEND folders ${folder})
endforeach()
# Deepest first, so that examples/ goes before the folder that holds it.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  while(folder MATCHES "/teamsheet(/|$)" AND IS_DIRECTORY ${folder})
    file(GLOB left ${folder}/* ${folder}/.*)
    if(left)
      break()
    endif()
    message(STATUS "Removing ${folder}/")
    file(REMOVE_RECURSE ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
