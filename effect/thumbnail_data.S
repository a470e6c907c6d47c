/* The effect's thumbnail in read-only data: 160 x 120 32-bit values
   0xRRGGBBAA, little-endian, top row first, written by
   `lettora-render --output effect/thumbnail.pixels` (scripts/docs.sh). The
   .incbin path is found through the assembler's include path. */
#if defined(_WIN32)
    .section .rdata,"dr"
    .globl lettora_thumbnail_pixels
    .balign 16
lettora_thumbnail_pixels:
    .incbin "thumbnail.pixels"
#else
    .section .note.GNU-stack,"",@progbits
    .section .rodata
    .globl lettora_thumbnail_pixels
    .hidden lettora_thumbnail_pixels
    .type lettora_thumbnail_pixels, @object
    .balign 16
lettora_thumbnail_pixels:
    .incbin "thumbnail.pixels"
    .size lettora_thumbnail_pixels, . - lettora_thumbnail_pixels
#endif
