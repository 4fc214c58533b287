# The folders stand on floors: a source may include headers of its own folder
# and of folders on lower floors only, never of a folder beside it or above
# it. So the reverb's samples (engine/) know nothing of the Engine, the banks
# or any window, and the Engine nothing of the editor.
#
#   cmake -DSOURCE_DIR=<repository> -P include_floors.cmake
#
# Fails with one line per include that climbs.
set(floors
  "platform=0" "resources=0"
  "engine=1" "widgets/logic=1"
  "bank=2" "widgets=2"
  "instance=3"
  "plugin=4" "editor/logic=4"
  "editor=5" "host=5" "lv2=5"
  "tools=6" "bench=6" "fuzz=6"
  "tests=7")

# The folder a path inside the repository belongs to: the longest listed prefix.
function(folder_of path out)
  set(best "")
  foreach(entry IN LISTS floors)
    string(REGEX REPLACE "=.*" "" name "${entry}")
    string(LENGTH "${name}" length)
    string(SUBSTRING "${path}/" 0 ${length} head)
    math(EXPR after "${length}")
    string(LENGTH "${path}" pathLength)
    if(pathLength GREATER_EQUAL length AND head STREQUAL name)
      string(SUBSTRING "${path}/" ${after} 1 next)
      string(LENGTH "${best}" bestLength)
      if(next STREQUAL "/" AND length GREATER bestLength)
        set(best "${name}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(floor_of folder out)
  foreach(entry IN LISTS floors)
    if(entry MATCHES "^${folder}=([0-9]+)$")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(climbs 0)
set(checked 0)
foreach(entry IN LISTS floors)
  string(REGEX REPLACE "=.*" "" name "${entry}")
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${name}/*.h" "${SOURCE_DIR}/${name}/*.cpp" "${SOURCE_DIR}/${name}/*.c" "${SOURCE_DIR}/${name}/*.rc")
  foreach(source IN LISTS sources)
    get_filename_component(dir "${source}" DIRECTORY)
    folder_of("${dir}" own)
    if(NOT own STREQUAL name)
      continue()  # counted with its own, deeper folder
    endif()
    floor_of("${own}" ownFloor)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
      get_filename_component(headerDir "${header}" DIRECTORY)
      if(headerDir STREQUAL "")
        continue()  # a file beside the source
      endif()
      folder_of("${headerDir}" target)
      if(target STREQUAL "" OR target STREQUAL own)
        continue()
      endif()
      floor_of("${target}" targetFloor)
      math(EXPR checked "${checked} + 1")
      if(NOT targetFloor LESS ownFloor)
        message(SEND_ERROR "${source} (${own}, floor ${ownFloor}) includes ${header} (${target}, floor ${targetFloor})")
        math(EXPR climbs "${climbs} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no include between folders found under ${SOURCE_DIR}")
endif()
message(STATUS "${checked} includes between folders, ${climbs} climbing")
