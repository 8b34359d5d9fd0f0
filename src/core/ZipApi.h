#pragma once
#include <zip.h>

namespace korvane {

// The libzip functions the program calls, under their own names. libzip and the compression and
// crypto libraries it pulls in are opened when an archive is first read or written, not at
// program start. Any thread.
// clang-format off
#define KORVANE_ZIP_FUNCTIONS(X) \
    X(zip_open) X(zip_open_from_source) X(zip_close) X(zip_discard) X(zip_strerror)                     \
    X(zip_set_default_password) X(zip_error_init) X(zip_error_init_with_code) X(zip_error_fini)         \
    X(zip_error_strerror) X(zip_source_buffer_create) X(zip_source_buffer) X(zip_source_file)           \
    X(zip_source_free) X(zip_get_num_entries) X(zip_get_name) X(zip_stat)                               \
    X(zip_compression_method_supported) X(zip_encryption_method_supported) X(zip_fopen) X(zip_fread)    \
    X(zip_fclose) X(zip_file_add) X(zip_file_set_encryption) X(zip_set_file_compression)                \
    X(zip_register_progress_callback_with_state) X(zip_register_cancel_callback_with_state)
// clang-format on

struct TZipApi {
#define KORVANE_ZIP_MEMBER(name) decltype(&::name) name;
    KORVANE_ZIP_FUNCTIONS(KORVANE_ZIP_MEMBER)
#undef KORVANE_ZIP_MEMBER
};

// Opens libzip once; throws std::runtime_error when it cannot be opened (each call tries again,
// so a library installed later is found).
const TZipApi& Zip();

} // namespace korvane
