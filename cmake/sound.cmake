# Sound effects and music: assets/sound/<name>.json recipes rendered by vf_sound_synth into
# ${VF_ASSET_OUT}/sound/<name>.wav.

set(VF_SOUND_SYNTH_CORE
  ${CMAKE_SOURCE_DIR}/tools/sound_synth/recipe.cpp
  ${CMAKE_SOURCE_DIR}/tools/sound_synth/dsp.cpp
  ${CMAKE_SOURCE_DIR}/tools/sound_synth/render.cpp
  ${CMAKE_SOURCE_DIR}/tools/sound_synth/wav.cpp)

add_executable(vf_sound_synth ${CMAKE_SOURCE_DIR}/tools/sound_synth/main.cpp ${VF_SOUND_SYNTH_CORE})
target_link_libraries(vf_sound_synth PRIVATE vf_warnings nlohmann_json::nlohmann_json)

file(GLOB VF_SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*.json)
set(VF_SOUND_OUTPUTS)
foreach(recipe ${VF_SOUND_RECIPES})
  get_filename_component(sound_name ${recipe} NAME_WE)
  set(sound_out ${VF_ASSET_OUT}/sound/${sound_name}.wav)
  add_custom_command(
    OUTPUT ${sound_out}
    COMMAND vf_sound_synth ${recipe} ${sound_out}
    DEPENDS ${recipe} vf_sound_synth
    COMMENT "Rendering sound ${sound_name}.wav"
    VERBATIM)
  list(APPEND VF_SOUND_OUTPUTS ${sound_out})
endforeach()
add_custom_target(vf_sound ALL DEPENDS ${VF_SOUND_OUTPUTS})
add_dependencies(vinefall vf_sound)

# The test target is defined after the cmake/*.cmake parts are included, so its sources are added
# once the whole top-level file has been read.
function(vf_sound_add_tests)
  if(TARGET vf_tests)
    target_sources(vf_tests PRIVATE ${VF_SOUND_SYNTH_CORE})
    target_include_directories(vf_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  endif()
endfunction()
cmake_language(DEFER CALL vf_sound_add_tests)
