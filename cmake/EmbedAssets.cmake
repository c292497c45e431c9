# Compiles files into the program: each file becomes a generated C++ byte array,
# and one generated index registers them all, under their path relative to `root`
# ("assets/images/textures.png"), with the engine's table of embedded files.
#
# The target is an OBJECT library so the registering object is always linked in.
set(ORVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(orvane_embed_files target root)
  set(files ${ARGN})
  set(out_dir ${CMAKE_BINARY_DIR}/embedded/${target})
  set(generated)
  set(decls "")
  set(entries "")
  set(index 0)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${root} ${file})
    set(symbol "orvane_embedded_${target}_${index}")
    set(out ${out_dir}/file_${index}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol} -P ${ORVANE_EMBED_SCRIPT}
      DEPENDS ${file} ${ORVANE_EMBED_SCRIPT}
      COMMENT "Embedding ${rel}" VERBATIM)
    list(APPEND generated ${out})
    string(APPEND decls "extern const unsigned char ${symbol}[];\nextern const std::size_t ${symbol}_size;\n")
    string(APPEND entries "    {\"${rel}\", ${symbol}, ${symbol}_size},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(index_file ${out_dir}/index.cpp)
  set(content "// Generated: the table of files embedded by ${target}.\n#include <cstddef>\n#include \"orvane/platform/EmbeddedFiles.h\"\n\n${decls}\nnamespace {\nconst orvane::platform::EmbeddedFile kFiles[] = {\n${entries}    {nullptr, nullptr, 0},\n};\n[[maybe_unused]] const bool kRegistered = orvane::platform::EmbeddedFiles::add(kFiles, ${index});\n}  // namespace\n")
  file(CONFIGURE OUTPUT ${index_file} CONTENT "${content}")
  add_library(${target} OBJECT ${generated} ${index_file})
  target_link_libraries(${target} PRIVATE orvane)
endfunction()
