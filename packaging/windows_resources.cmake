# Windows builds: every program and the DLL get a version resource made from
# the project's version, and every program an application manifest, both
# compiled into the image by the resource compiler.
enable_language(RC)

set(WINRES_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/windows)

# windows_resources(TARGET PRODUCT COMPANY DESCRIPTION)
function(windows_resources target product company description)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(kind ${target} TYPE)
  set(WINRES_NAME ${target})
  set(WINRES_PRODUCT "${product}")
  set(WINRES_COMPANY "${company}")
  set(WINRES_DESCRIPTION "${description}")
  # Four numbers, the last one 0: 3.5.1 -> 3,5,1,0.
  set(WINRES_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  string(REPLACE "." "," WINRES_VERSION_COMMAS "${WINRES_VERSION_DOTS}")
  set(output ${CMAKE_BINARY_DIR}/windows_resources/${target})
  if(kind STREQUAL "EXECUTABLE")
    set(WINRES_FILE ${target}.exe)
    set(WINRES_FILETYPE VFT_APP)
    configure_file(${WINRES_TEMPLATES}/program.manifest.in ${output}/${target}.manifest @ONLY)
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST.
    set(WINRES_MANIFEST_LINE "1 24 \"${output}/${target}.manifest\"")
  else()
    set(WINRES_FILE ${target}.dll)
    set(WINRES_FILETYPE VFT_DLL)
    set(WINRES_MANIFEST_LINE "")
  endif()
  configure_file(${WINRES_TEMPLATES}/version.rc.in ${output}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${output}/${target}.rc)
  set_property(SOURCE ${output}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
    ${WINRES_TEMPLATES}/version.rc.in ${WINRES_TEMPLATES}/program.manifest.in)
endfunction()

windows_resources(velmora Velmora "Brannic TOLVE" "Velmora chess engine (WinBoard and UCI)")
windows_resources(marrowquillen Marrowquillen "Tarnel Voss" "Marrowquillen UCI chess engine")
windows_resources(glimmerock Glimmerock "Emrik Stahl" "Glimmerock UCI chess engine")
windows_resources(quendrel quendrel "the Velmora developers" "quendrel opening-book lookup library")
