# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time (cmake -P, through install(CODE)): copies into
# DESTINATION every DLL the PE files in FILES load, directly or through
# another, that one of DIRS holds; the ones no folder holds are Windows' own.
# CMake's own runtime dependency search lowercases the names on a
# cross build and then misses Qt6Core.dll on a case-sensitive file system,
# so the names are matched here without regard to case.
#
# Input: OBJDUMP, FILES, DIRS (lists separated by ;), DESTINATION.
cmake_policy(VERSION 3.25)  # the install script it runs in keeps the old policies (IN_LIST)

function(find_in_dirs name result)
  string(TOLOWER "${name}" wanted)
  foreach(dir IN LISTS DIRS)
    file(GLOB candidates LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(candidate IN LISTS candidates)
      get_filename_component(file_name "${candidate}" NAME)
      string(TOLOWER "${file_name}" file_name)
      if(file_name STREQUAL wanted)
        set(${result} "${candidate}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

function(imports_of pe result)
  execute_process(COMMAND "${OBJDUMP}" -p "${pe}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  list(TRANSFORM lines REPLACE "DLL Name: " "")
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

set(queue ${FILES})
set(bundled "")
while(queue)
  list(POP_FRONT queue pe)
  imports_of("${pe}" names)
  foreach(name IN LISTS names)
    find_in_dirs("${name}" dll)
    if(dll AND NOT dll IN_LIST bundled)
      list(APPEND bundled "${dll}")
      list(APPEND queue "${dll}")
    endif()
  endforeach()
endwhile()

foreach(dll IN LISTS bundled)
  message(STATUS "Bundling: ${dll}")
  file(INSTALL "${dll}" DESTINATION "${DESTINATION}")
endforeach()
