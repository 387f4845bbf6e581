# Imported targets for the system libraries the player builds on (Debian packages, see scripts/setup).
find_package(PkgConfig REQUIRED)

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
add_library(brq_wx INTERFACE)
target_include_directories(brq_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(brq_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(brq_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(brq_wx INTERFACE ${wxWidgets_LIBRARIES})

find_package(LibXml2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)

# Audio layer: decoders, resampling and the SDL 1.2 audio output.
pkg_check_modules(SndFile REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OpenMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(SwResample REQUIRED IMPORTED_TARGET libswresample libavutil)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)

# Movie playback: demuxing and decoding of every codec an AVI may hold, picture conversion.
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

# Drawing: OpenGL 1.x with GLU and extensions through GLEW; the context comes from SDL 1.2 (above).
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl glu)

# Scripting: the Lua 5.1 interpreter that runs the games' scripts.
pkg_check_modules(Lua REQUIRED IMPORTED_TARGET lua5.1)
