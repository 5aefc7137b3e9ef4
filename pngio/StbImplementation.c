/* The one translation unit that compiles stb_image (PNG only) and stb_image_write. Their
   configuration comes from the build (see CMakeLists.txt) so that every user of the headers
   sees the same. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
