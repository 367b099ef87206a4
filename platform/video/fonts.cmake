# Fonts come from the system's font package and are copied into the build's generated assets:
# on Android every asset must be inside the package, so nothing is read from system folders at
# run time. platform::assets searches this folder before assets/.
set(FENZO_GENERATED_ASSETS "${CMAKE_BINARY_DIR}/generated-assets")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(source "/usr/share/fonts/truetype/dejavu/${font}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "${source} is missing: install fonts-dejavu-core (tools/setup.sh)")
  endif()
  configure_file("${source}" "${FENZO_GENERATED_ASSETS}/fonts/${font}" COPYONLY)
endforeach()
target_compile_definitions(fenzo_platform PRIVATE
  FENZO_GENERATED_ASSETS="${FENZO_GENERATED_ASSETS}")
