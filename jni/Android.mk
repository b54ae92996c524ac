# The phone's build (ndk-build): one shared library, librunner.so, made of the
# engine layer, the game and the native entry. The activity loads it with
# System.loadLibrary("runner"); JNI_OnLoad then keeps the Java VM.
#
# Third-party modules come from NDK_MODULE_PATH (see Application.mk):
#   tinyxml2/  a module "tinyxml2_static" built from the TinyXML-2 sources
#   png/       a module "png_static" built from the libpng sources
# RapidJSON is header-only: set RAPIDJSON_INCLUDE to its include folder.
# zlib and the Android log come with the NDK.

LOCAL_PATH := $(call my-dir)
RUNNER_ROOT := $(LOCAL_PATH)/..

include $(CLEAR_VARS)
LOCAL_MODULE := runner

# Every .cpp of the engine and the game, so a new file needs no edit here.
runner_sources = $(shell find $(RUNNER_ROOT)/$(1) -name '*.cpp' | sort)
LOCAL_SRC_FILES := \
    $(patsubst $(LOCAL_PATH)/%,%,$(call runner_sources,engine)) \
    $(patsubst $(LOCAL_PATH)/%,%,$(call runner_sources,Classes)) \
    main.cpp \
    NativeLifecycle.cpp

LOCAL_C_INCLUDES := $(RUNNER_ROOT)/engine $(RUNNER_ROOT)/entry $(RUNNER_ROOT)/Classes $(RAPIDJSON_INCLUDE)
LOCAL_CFLAGS := -DRUNNER_HAVE_JNI=1 -Wall -Wextra -Wpedantic
LOCAL_CPPFLAGS := -std=c++20 -fexceptions -frtti
LOCAL_LDLIBS := -llog -lz -landroid
LOCAL_STATIC_LIBRARIES := tinyxml2_static png_static

include $(BUILD_SHARED_LIBRARY)

$(call import-module,tinyxml2)
$(call import-module,png)
