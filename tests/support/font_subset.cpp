/*
 * Cuts a font held in memory down to chosen characters: the bytes become a HarfBuzz face, a subset
 * request is filled in, and the resulting font file is copied out.
 */
#include "tests/support/font_subset.h"

#include <hb-subset.h>

namespace facegen_test {

std::vector<unsigned char> subsetFont(const std::vector<unsigned char>& bytes, const std::vector<char32_t>& keep,
                                      bool keepLayout)
{
    // Read-only mode wraps the caller's bytes without copying them, so they must stay unchanged
    // until the blob is released.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_t* characters = hb_subset_input_unicode_set(input);
    for (char32_t c : keep) hb_set_add(characters, hb_codepoint_t(c));
    if (!keepLayout) {
        // This set belongs to the input, which frees it; the tags join HarfBuzz's default drop
        // list.
        hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char* tag : {"GPOS", "GSUB", "kern"}) hb_set_add(dropped, hb_tag_from_string(tag, 4));
    }
    std::vector<unsigned char> out;
    if (hb_face_t* cut = hb_subset_or_fail(face, input)) {
        hb_blob_t* cutBlob = hb_face_reference_blob(cut);
        unsigned size = 0;
        const char* data = hb_blob_get_data(cutBlob, &size);
        // The data belongs to cutBlob, so it is copied before that is destroyed.
        out.assign(data, data + size);
        hb_blob_destroy(cutBlob);
        hb_face_destroy(cut);
    }
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

} // namespace facegen_test
