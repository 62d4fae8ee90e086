// libzip, loaded when a package is first opened instead of before the first frame: with it come
// libcrypto and libbz2, three of the libraries the app would otherwise load at start.
#include <zip.h>

#include "platform/native/desktop/LazyLibrary.h"

namespace {
platform::LazyLibrary libzip(ORVANE_LIBZIP);
}

ORVANE_LAZY_FUNCTION(libzip, zip_t*, zip_open, (const char* path, int flags, int* error),
                     (path, flags, error))
ORVANE_LAZY_FUNCTION(libzip, zip_t*, zip_open_from_source,
                     (zip_source_t * source, int flags, zip_error_t* error), (source, flags, error))
ORVANE_LAZY_FUNCTION(libzip, void, zip_discard, (zip_t * archive), (archive))
ORVANE_LAZY_FUNCTION(libzip, const char*, zip_strerror, (zip_t * archive), (archive))
ORVANE_LAZY_FUNCTION(libzip, zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags),
                     (archive, flags))
ORVANE_LAZY_FUNCTION(libzip, void, zip_stat_init, (zip_stat_t * stat), (stat))
ORVANE_LAZY_FUNCTION(libzip, int, zip_stat_index,
                     (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                     (archive, index, flags, stat))
ORVANE_LAZY_FUNCTION(libzip, int, zip_file_get_external_attributes,
                     (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* system,
                      zip_uint32_t* attributes),
                     (archive, index, flags, system, attributes))
ORVANE_LAZY_FUNCTION(libzip, zip_file_t*, zip_fopen_index,
                     (zip_t * archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags))
ORVANE_LAZY_FUNCTION(libzip, zip_int64_t, zip_fread, (zip_file_t * file, void* buffer, zip_uint64_t size),
                     (file, buffer, size))
ORVANE_LAZY_FUNCTION(libzip, int, zip_fclose, (zip_file_t * file), (file))
ORVANE_LAZY_FUNCTION(libzip, const char*, zip_file_strerror, (zip_file_t * file), (file))
ORVANE_LAZY_FUNCTION(libzip, zip_source_t*, zip_source_buffer_create,
                     (const void* data, zip_uint64_t size, int freeWhenDone, zip_error_t* error),
                     (data, size, freeWhenDone, error))
ORVANE_LAZY_FUNCTION(libzip, void, zip_source_free, (zip_source_t * source), (source))
ORVANE_LAZY_FUNCTION(libzip, void, zip_error_init, (zip_error_t * error), (error))
ORVANE_LAZY_FUNCTION(libzip, void, zip_error_init_with_code, (zip_error_t * error, int code), (error, code))
ORVANE_LAZY_FUNCTION(libzip, const char*, zip_error_strerror, (zip_error_t * error), (error))
ORVANE_LAZY_FUNCTION(libzip, void, zip_error_fini, (zip_error_t * error), (error))
