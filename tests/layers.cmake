# Checks the #include lines of the sources against the folders' layers:
#   cmake -DSOURCE_DIR=<top folder> -P tests/layers.cmake
# The core serves both programs and knows neither; the Qt-free core knows no
# window; a program's model knows no window; neither program knows the other.
# An include is taken relative to the including file when such a file
# exists there, else relative to the top folder. Fails naming every include
# out of place.

cmake_minimum_required(VERSION 3.20)

# The folders a file in each layer may include from, its own among them.
set(allowed_core core)
set(allowed_core_ui core core_ui)
set(allowed_trainee_model core trainee_model)
set(allowed_trainee core core_ui trainee_model trainee)
set(allowed_authoring_model core authoring_model)
set(allowed_authoring core core_ui authoring_model authoring)

# The layer of a path relative to the top folder, or "" outside them all.
function(layerof path out)
  set(layer "")
  foreach(prefix core/ui trainee/model authoring/model core trainee authoring)
    if(layer STREQUAL "" AND path MATCHES "^${prefix}/")
      string(REPLACE "/" "_" layer "${prefix}")
    endif()
  endforeach()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers: give -DSOURCE_DIR=<top folder of the sources>")
endif()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/core/*.h" "${SOURCE_DIR}/core/*.cpp"
     "${SOURCE_DIR}/trainee/*.h" "${SOURCE_DIR}/trainee/*.cpp"
     "${SOURCE_DIR}/authoring/*.h" "${SOURCE_DIR}/authoring/*.cpp")
set(faults "")
foreach(source ${sources})
  layerof("${source}" from)
  get_filename_component(dir "${source}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" name "${line}")
    set(target "${name}")
    if(EXISTS "${SOURCE_DIR}/${dir}/${name}")
      get_filename_component(full "${SOURCE_DIR}/${dir}/${name}" ABSOLUTE)
      file(RELATIVE_PATH target "${SOURCE_DIR}" "${full}")
    endif()
    layerof("${target}" to)
    if(NOT to STREQUAL "" AND NOT to IN_LIST allowed_${from})
      list(JOIN allowed_${from} ", " folders)
      string(REPLACE "_" "/" folders "${folders}")
      string(REPLACE "_" "/" layer "${from}")
      list(APPEND faults "${source}: #include \"${name}\": ${layer}/ may include only from ${folders}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "layers: includes out of place:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "layers: the includes of ${count} files are in place")
