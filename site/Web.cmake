# The browser build, configured by emcmake from ./web (see site/build.sh).
set(CLOUDSTEP_WEB_SOURCES "" CACHE PATH "Debian's zlib and pugixml sources, unpacked by scripts/web-sources.sh")
set(CLOUDSTEP_STB_DIR "/usr/include/stb" CACHE PATH "stb_image.h from Debian's libstb-dev")

file(GLOB ZLIB_DIR LIST_DIRECTORIES true "${CLOUDSTEP_WEB_SOURCES}/zlib-*")
file(GLOB PUGIXML_DIR LIST_DIRECTORIES true "${CLOUDSTEP_WEB_SOURCES}/pugixml-*")
if(NOT ZLIB_DIR OR NOT PUGIXML_DIR)
  message(FATAL_ERROR "no zlib or pugixml sources in '${CLOUDSTEP_WEB_SOURCES}' (run scripts/web-sources.sh DIR)")
endif()
add_library(cloudstep_zlib STATIC
  ${ZLIB_DIR}/adler32.c ${ZLIB_DIR}/compress.c ${ZLIB_DIR}/crc32.c ${ZLIB_DIR}/deflate.c ${ZLIB_DIR}/inffast.c
  ${ZLIB_DIR}/inflate.c ${ZLIB_DIR}/inftrees.c ${ZLIB_DIR}/trees.c ${ZLIB_DIR}/uncompr.c ${ZLIB_DIR}/zutil.c)
# Without it zlib's headers declare lseek and friends as K&R prototypes that clash.
target_compile_definitions(cloudstep_zlib PUBLIC HAVE_UNISTD_H)
target_compile_options(cloudstep_zlib PRIVATE -w)
target_include_directories(cloudstep_zlib SYSTEM PUBLIC ${ZLIB_DIR})
add_library(cloudstep_pugixml STATIC ${PUGIXML_DIR}/src/pugixml.cpp)
target_compile_options(cloudstep_pugixml PRIVATE -w)
target_include_directories(cloudstep_pugixml SYSTEM PUBLIC ${PUGIXML_DIR}/src)

# RapidJSON is headers only: Debian's copy, seen without the rest of /usr/include.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
file(CREATE_LINK /usr/include/rapidjson ${WEB_INCLUDE}/rapidjson SYMBOLIC)

add_subdirectory(engine)
target_include_directories(cloudstep_engine SYSTEM PUBLIC ${WEB_INCLUDE})
add_subdirectory(game)
if(TARGET cloudstep_levelrules)  # the level rules build without the engine
  target_include_directories(cloudstep_levelrules SYSTEM PRIVATE ${WEB_INCLUDE})
endif()

cloudstep_sources(WEB_APP_SOURCES app/web/*.cpp)
add_executable(cloudstep ${WEB_APP_SOURCES})
target_link_libraries(cloudstep PRIVATE cloudstep_web cloudstep_game cloudstep_engine)
target_link_options(cloudstep PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sMODULARIZE=0 -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_cloudstep_probe','_malloc','_free']")
target_link_options(cloudstep PRIVATE "--js-library=${PROJECT_SOURCE_DIR}/engine/backend/web/WebLibrary.js")
set_property(TARGET cloudstep APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/engine/backend/web/WebLibrary.js)
set_target_properties(cloudstep PROPERTIES SUFFIX ".js")

# Built for size: on a slow network the menu waits for the code, a sixth
# smaller in brotli at -Os, and map 1 holds 60 fps on a phone with the CPU
# slowed 6x as at -O3. The browser backend stays at the release level: it
# holds the picture decoder, and a map's start decodes all the map's sheets in
# one frame (a quarter slower at -Os). emcc lets no later -O3 undo an -Os, so
# it is left out by target. (-Oz would save 2 KB more but links a byte-wise
# memcpy.)
set(CLOUDSTEP_WEB_OPT "-Os" CACHE STRING "The browser build's optimisation level, past a Debug build's")
foreach(target cloudstep_zlib cloudstep_pugixml cloudstep_engine cloudstep_gl cloudstep_game cloudstep_levelrules cloudstep)
  if(TARGET ${target})
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${CLOUDSTEP_WEB_OPT}>)
  endif()
endforeach()
target_link_options(cloudstep PRIVATE $<$<NOT:$<CONFIG:Debug>>:${CLOUDSTEP_WEB_OPT}>)

# The site: page, code, and the asset tree of the native build packaged for
# the browser (levels, map sheets and music apart, effects compressed, font subset),
# its web app manifest and its offline worker.
set(CLOUDSTEP_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/assets" CACHE PATH "the asset tree a native build made and checked")
set(CLOUDSTEP_WEB_ICONS "${PROJECT_SOURCE_DIR}/build/icons" CACHE PATH "the app icons the native build's art tools drew")
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_target(site ALL
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/site/pack.py ${CLOUDSTEP_WEB_ASSETS} ${WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/site/index.html $<TARGET_FILE:cloudstep>
          $<TARGET_FILE_DIR:cloudstep>/cloudstep.wasm ${WEB_SITE}/
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/site/offline.py ${WEB_SITE} ${CLOUDSTEP_WEB_ICONS}
  # The browser test's copy, whose page takes the test parameters; never shipped.
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/site/test_site.py ${WEB_SITE} ${CMAKE_BINARY_DIR}/test-site
  COMMENT "Packaging the assets and the page into ${WEB_SITE}"
  VERBATIM)
add_dependencies(site cloudstep)
