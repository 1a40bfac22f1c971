# The built-in voice image: voices/default.voice, embedded byte for byte as
# velmora2::kBuiltinVoiceImage (declared in data/builtin_voice.h). The source
# is generated in the build tree and regenerated whenever the image changes.
set(VELMORA2_VOICE_IMAGE ${PROJECT_SOURCE_DIR}/voices/default.voice)
set(VELMORA2_VOICE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/builtin_voice.cpp)
set(VELMORA2_EMBED_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/EmbedBinary.cmake)

add_custom_command(
  OUTPUT ${VELMORA2_VOICE_SOURCE}
  COMMAND ${CMAKE_COMMAND}
    -DINPUT=${VELMORA2_VOICE_IMAGE}
    -DOUTPUT=${VELMORA2_VOICE_SOURCE}
    -DHEADER=data/builtin_voice.h
    -DNAMESPACE=velmora2
    -DARRAY=kBuiltinVoiceImage
    -DSIZE=kBuiltinVoiceImageSize
    -P ${VELMORA2_EMBED_SCRIPT}
  DEPENDS ${VELMORA2_VOICE_IMAGE} ${VELMORA2_EMBED_SCRIPT}
  COMMENT "Embedding voices/default.voice"
  VERBATIM)

# velmora2_core is defined in the top directory; the custom target makes the
# generated source available to it from this one.
add_custom_target(velmora2_builtin_voice DEPENDS ${VELMORA2_VOICE_SOURCE})
add_dependencies(velmora2_core velmora2_builtin_voice)
target_sources(velmora2_core PRIVATE ${VELMORA2_VOICE_SOURCE})
