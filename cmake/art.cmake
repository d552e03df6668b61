# Art atlases: every SVG named in assets/art/atlases.json is rasterised and packed by
# vf_atlas_builder into ${VF_ASSET_OUT}/art/<atlas>.png and <atlas>.json.

add_executable(vf_atlas_builder tools/atlas_builder/main.cpp src/engine/pixel_file.cpp)
target_include_directories(vf_atlas_builder PRIVATE src)
target_link_libraries(vf_atlas_builder PRIVATE
  vf_warnings SDL2::SDL2 SDL2_image::SDL2_image nlohmann_json::nlohmann_json)

set(VF_ART_SOURCE ${CMAKE_SOURCE_DIR}/assets/art)
set(VF_ART_MANIFEST ${VF_ART_SOURCE}/atlases.json)
set(VF_ART_OUT ${VF_ASSET_OUT}/art)

# The outputs follow the atlas names in the manifest, so a change to it reconfigures.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VF_ART_MANIFEST})
file(READ ${VF_ART_MANIFEST} VF_ART_MANIFEST_TEXT)
string(JSON VF_ART_ATLAS_COUNT LENGTH "${VF_ART_MANIFEST_TEXT}" atlases)
set(VF_ART_OUTPUTS "")
if(VF_ART_ATLAS_COUNT GREATER 0)
  math(EXPR VF_ART_LAST "${VF_ART_ATLAS_COUNT} - 1")
  foreach(index RANGE ${VF_ART_LAST})
    string(JSON atlas_name GET "${VF_ART_MANIFEST_TEXT}" atlases ${index} name)
    list(APPEND VF_ART_OUTPUTS ${VF_ART_OUT}/${atlas_name}.png ${VF_ART_OUT}/${atlas_name}.json
         ${VF_ART_OUT}/${atlas_name}.pixels)
  endforeach()
endif()

file(GLOB_RECURSE VF_ART_SVGS CONFIGURE_DEPENDS ${VF_ART_SOURCE}/*.svg)

add_custom_command(
  OUTPUT ${VF_ART_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:vf_atlas_builder> ${VF_ART_MANIFEST} ${VF_ART_OUT}
  DEPENDS vf_atlas_builder ${VF_ART_MANIFEST} ${VF_ART_SVGS}
  COMMENT "Building art atlases"
  VERBATIM)
add_custom_target(vf_art ALL DEPENDS ${VF_ART_OUTPUTS})
add_dependencies(vinefall vf_art)
