# The web page (`make web`): encore.js and encore.wasm, the assets packed into
# encore.data with its loader encore-data.js, and our own index.html, all at the
# top of the build folder, ready for any static server.
add_executable(encore app/WebMain.cpp web/StbImplementation.cpp)
target_link_libraries(encore PRIVATE encore_game)
set_target_properties(encore PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
set_source_files_properties(app/WebMain.cpp PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-Werror")
set(ENCORE_PRE_JS ${CMAKE_SOURCE_DIR}/web/pre.js)
target_link_options(encore PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  "SHELL:--pre-js ${ENCORE_PRE_JS}")
set_property(TARGET encore APPEND PROPERTY LINK_DEPENDS ${ENCORE_PRE_JS})

file(GLOB_RECURSE ENCORE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# The code's own texts (the caption's note mark, say) need their glyphs too.
file(GLOB_RECURSE ENCORE_CODE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/encore.data ${CMAKE_BINARY_DIR}/encore-data.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 ${CMAKE_SOURCE_DIR}/scripts/web-assets.py ${CMAKE_SOURCE_DIR}/assets
          ${CMAKE_BINARY_DIR}/assets-web ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/game
          ${CMAKE_SOURCE_DIR}/engine
  DEPENDS ${ENCORE_ASSET_FILES} ${ENCORE_CODE_FILES} ${CMAKE_SOURCE_DIR}/scripts/web-assets.py
  COMMENT "Packing the web build's assets (clips as Ogg Vorbis, fonts subset)")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(encore_page ALL
  DEPENDS ${CMAKE_BINARY_DIR}/encore.data ${CMAKE_BINARY_DIR}/encore-data.js
          ${CMAKE_BINARY_DIR}/index.html)
