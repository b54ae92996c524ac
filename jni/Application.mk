# ndk-build settings for librunner.so (NDK r25 or later, for C++20).
# Build from the project root: ndk-build NDK_PROJECT_PATH=. APP_BUILD_SCRIPT=jni/Android.mk
#   NDK_APPLICATION_MK=jni/Application.mk NDK_MODULE_PATH=<folder of tinyxml2/ and png/>
#   RAPIDJSON_INCLUDE=<rapidjson include folder>
APP_ABI := arm64-v8a armeabi-v7a
APP_PLATFORM := android-21
APP_STL := c++_static
APP_CPPFLAGS := -std=c++20 -fexceptions -frtti
APP_OPTIM := release
