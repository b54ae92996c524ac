# The Debian libraries the engine layer builds on; the project and the fuzz
# targets (fuzz/, a project of its own) both find them here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
find_package(RapidJSON REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
