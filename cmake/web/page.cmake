# The page of the web build: index.html, vinefall.js, vinefall.wasm and vinefall.data (the game's
# files, packed) in VF_WEB_PAGE_DIR. VF_WEB_ASSETS is the folder packed as /assets: the desktop
# build's generated assets plus the fonts subset for the page (the Makefile's `web` target makes it).
set(VF_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
set(VF_WEB_ASSETS "" CACHE PATH "Folder of the game's files to pack into the page")
if(NOT IS_DIRECTORY "${VF_WEB_ASSETS}")
  message(FATAL_ERROR "VF_WEB_ASSETS must name the folder of the game's files (\"${VF_WEB_ASSETS}\")")
endif()

set(VF_WEB_PAGE_SOURCE ${CMAKE_SOURCE_DIR}/src/platform/web)
set_target_properties(vinefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VF_WEB_PAGE_DIR} SUFFIX ".js")
target_link_options(vinefall PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sSTACK_SIZE=2MB
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  -sFETCH=1
  -sEXPORTED_FUNCTIONS=_main,_vf_report_json,_vf_page_text,_vf_text_probe,_vf_ui_element
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  --pre-js ${VF_WEB_PAGE_SOURCE}/page_services.js
  --preload-file ${VF_WEB_ASSETS}@/assets)
set_property(TARGET vinefall APPEND PROPERTY LINK_DEPENDS ${VF_WEB_PAGE_SOURCE}/page_services.js)

configure_file(${VF_WEB_PAGE_SOURCE}/index.html ${VF_WEB_PAGE_DIR}/index.html COPYONLY)
# The packed files change with the folder's content, which the Makefile sums into this file.
set_property(TARGET vinefall APPEND PROPERTY LINK_DEPENDS ${VF_WEB_ASSETS}.sum)
