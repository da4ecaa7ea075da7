// The one unit that compiles the PNG writer of stb (Texture2D::EncodeToPNG uses it).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
