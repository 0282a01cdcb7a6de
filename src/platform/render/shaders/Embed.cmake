# Turns the shader files into one C++ header of string constants, run at build time:
#   cmake -DOUTPUT=header -DSHADERS="a.glsl|b.glsl" -P Embed.cmake
# Each file becomes `shaders::NAME` (NAME: the file name without .glsl), its text as it is.
set(text "#pragma once\n// Made by the build from src/platform/render/shaders/*.glsl: edit those files.\n\nnamespace engine::shaders {\n")
string(REPLACE "|" ";" files "${SHADERS}")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  file(READ "${file}" source)
  if(source MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${file} holds the raw string's end mark )glsl\"")
  endif()
  string(APPEND text "\ninline constexpr const char* ${name} = R\"glsl(${source})glsl\";\n")
endforeach()
string(APPEND text "\n}  // namespace engine::shaders\n")
# Rewritten only when it changes, so an unchanged shader set rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
