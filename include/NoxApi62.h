/*
 * NoxApi62: label printer library for the Tessaly family.
 *
 * A caller opens one printer for a label type, starts a label, draws text, lines,
 * rectangles, pictures and bar codes onto a one-bit canvas measured in printer dots,
 * and ends the label, which prints it as one page.
 *
 * Conventions:
 *  - NOX_BOOL is 1 for success and 0 for failure; int results are signed 32-bit.
 *  - Functions ending in W take UTF-16 strings (char16_t); the others take 8-bit strings
 *    in the system ANSI code page (Windows-1252 unless configured otherwise).
 *  - Every failure sets the library's error code (NoxGetErrorCode, NoxGetErrorString).
 *  - The library keeps process-wide state: call it from one thread at a time.
 */
#ifndef NOXAPI62_H
#define NOXAPI62_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define NOX_API __attribute__((visibility("default")))
#else
#define NOX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t NOX_BOOL;
/* A font handle: a 32-bit handle value, never a pointer (it travels as a Java int). */
typedef uint32_t NOX_HFONT;

/* Label types for NoxOpenPrinter: the built-in catalogue (6 is an empty slot). */
#define NOX_LABEL_ADDRESS 1
#define NOX_LABEL_SHIPPING 2
#define NOX_LABEL_DISKETTE 3
#define NOX_LABEL_LARGE_ADDRESS_EURO 4
#define NOX_LABEL_MULTI_PURPOSE_1X2 5
#define NOX_LABEL_VIDEO_CASSETTE_SPINE 7
#define NOX_LABEL_VIDEO_CASSETTE_FACE 8
#define NOX_LABEL_8MM_SPINE 9
#define NOX_LABEL_FILE_FOLDER 10
#define NOX_LABEL_35MM_SLIDE 11
#define NOX_LABEL_NAME_BADGE 12
#define NOX_LABEL_EURO_FOLDER_NARROW 13
#define NOX_LABEL_EURO_FOLDER_WIDE 14
#define NOX_LABEL_REMOVABLE_DISK 15
#define NOX_LABEL_ELECTRONIC_POSTAGE 16
#define NOX_LABEL_JEWELRY 17
#define NOX_LABEL_EURO_NAME_TAG 18
#define NOX_LABEL_HANGING_FILE_FOLDER_1_3 19
#define NOX_LABEL_HANGING_FILE_FOLDER_1_5 20
#define NOX_LABEL_EURO_HANGING_FILE_FOLDER 21
#define NOX_LABEL_FANFOLD_CARD_STOCK 22
#define NOX_LABEL_EURO_NAME_TAG_LARGE 23
#define NOX_LABEL_RETAIL 24
#define NOX_LABEL_SECURITY_PAPER 25
#define NOX_LABEL_TOPCOATED_PAPER 26
#define NOX_LABEL_RETURN_ADDRESS 27
#define NOX_LABEL_ROUND 28
#define NOX_LABEL_MULTI_PART 29
#define NOX_LABEL_CLEAR_RETURN_ADDRESS 30
#define NOX_LABEL_TAMPER_PROOF 31
#define NOX_LABEL_POSTAGE 32
#define NOX_LABEL_LARGE_POSTAGE 33

/* Rotations for NoxSetRotation: quarter turns counter-clockwise. */
#define NOX_ROTATE_0 0
#define NOX_ROTATE_90 1
#define NOX_ROTATE_180 2
#define NOX_ROTATE_270 3

/* Text attributes for NoxCreateFont and the bar code text of NoxSetBarCodeStyle; they combine. */
#define NOX_TEXT_BOLD 0x1
#define NOX_TEXT_ITALIC 0x2
#define NOX_TEXT_UNDERLINE 0x4

/* Symbologies for NoxSetBarCodeStyle. */
#define NOX_BARCODE_CODE39 1
#define NOX_BARCODE_INTERLEAVED_2_OF_5 2
#define NOX_BARCODE_CODABAR 3
#define NOX_BARCODE_CODE128 4
#define NOX_BARCODE_UPC_A 5
#define NOX_BARCODE_UPC_E 6
#define NOX_BARCODE_EAN13 7
#define NOX_BARCODE_POSTNET 8
#define NOX_BARCODE_RM4SCC 9
#define NOX_BARCODE_MAXICODE 20
#define NOX_BARCODE_PDF417 21
#define NOX_BARCODE_DATA_MATRIX 22
#define NOX_BARCODE_QR_CODE 23
/* GS1 symbologies: the data is a GS1 element string, "(01)09521234543213(17)261231(10)AB12"
 * (or its raw form, GS after variable-length values). Every AI is checked; a bad one
 * fails the drawing with NOX_ERR_GENERIC and a log line naming the AI. GS1-128 prints its
 * text with the AIs in brackets. */
#define NOX_BARCODE_GS1_128 10
#define NOX_BARCODE_GS1_DATA_MATRIX 11
#define NOX_BARCODE_GS1_QR_CODE 12
/* MaxiCode option 1 for the structured carrier message: "[)>" RS "01" GS "96" postcode GS
 * country GS class GS ..., or postcode GS country GS class GS ... */
#define NOX_MAXICODE_MODE_NUMERIC_POSTCODE 2
#define NOX_MAXICODE_MODE_ALPHANUMERIC_POSTCODE 3

/* Debug modes for NoxDebugMode (1 stands for 0x26). */
#define NOX_DEBUG_LOG 0x02
#define NOX_DEBUG_VIRTUAL_PRINT 0x04
#define NOX_DEBUG_MSG_BOX 0x08
#define NOX_DEBUG_OUT_DBG_STR 0x10
#define NOX_DEBUG_ENTER_EXIT 0x20

/* Error codes. */
#define NOX_ERR_NONE 0
#define NOX_ERR_NO_DEVICE_CONTEXT (-1)
#define NOX_ERR_GENERIC (-2)
#define NOX_ERR_BAD_LABEL_TYPE (-3)
#define NOX_ERR_BAD_FONT_HANDLE (-4)
#define NOX_ERR_BAD_THICKNESS (-5)
#define NOX_ERR_BAD_BAR_CODE_STYLE (-6)
#define NOX_ERR_BAD_PRINTER_TYPE (-7)
#define NOX_ERR_INVALID_PORT (-8)
#define NOX_ERR_INVALID_LABEL_TYPE (-9)
#define NOX_ERR_INVALID_BAR_CODE_HANDLE (-10)
#define NOX_ERR_INVALID_BITMAP_HANDLE (-11)
#define NOX_ERR_NO_BAR_CODE_LIBRARY (-12)
#define NOX_ERR_INVALID_LIBRARY_FUNCTION (-13)
#define NOX_ERR_PRINTER_OPEN (-14)
#define NOX_ERR_INVALID_IMAGE_FILE (-15)
#define NOX_ERR_IMAGE (-16)
#define NOX_ERR_INVALID_ERROR_CODE (-17)

/* Printers */
NOX_API int32_t NoxFindPrinters(int32_t all);
NOX_API int32_t NoxGetPrinterName(int32_t index, char* buffer, int32_t size);
NOX_API int32_t NoxGetPrinterNameW(int32_t index, char16_t* buffer, int32_t size);
NOX_API NOX_BOOL NoxOpenPrinter(const char* printerName, int32_t labelType, int32_t portrait);
NOX_API NOX_BOOL NoxOpenPrinterW(const char16_t* printerName, int32_t labelType, int32_t portrait);
NOX_API void NoxClosePrinter(void);
NOX_API int32_t NoxGetPrinterDPI(void);

/* Labels */
NOX_API NOX_BOOL NoxStartLabel(void);
NOX_API NOX_BOOL NoxEndLabel(void);
NOX_API int32_t NoxGetLabelWidth(void);
NOX_API int32_t NoxGetLabelHeight(void);
NOX_API void NoxCopyLabelToClipboard(void);
NOX_API int32_t NoxSetRotation(int32_t rotation);

/* Text and fonts */
NOX_API NOX_HFONT NoxCreateFont(const char* faceName, int32_t size, int32_t attributes);
NOX_API NOX_HFONT NoxCreateFontW(const char16_t* faceName, int32_t size, int32_t attributes);
NOX_API int32_t NoxDeleteFont(NOX_HFONT font);
NOX_API int32_t NoxGetTextWidth(NOX_HFONT font, const char* text);
NOX_API int32_t NoxGetTextWidthW(NOX_HFONT font, const char16_t* text);
NOX_API int32_t NoxGetTextHeight(NOX_HFONT font, const char* text);
NOX_API int32_t NoxGetTextHeightW(NOX_HFONT font, const char16_t* text);
NOX_API NOX_BOOL NoxDrawTextXY(int32_t x, int32_t y, NOX_HFONT font, const char* text);
NOX_API NOX_BOOL NoxDrawTextXYW(int32_t x, int32_t y, NOX_HFONT font, const char16_t* text);

/* Lines, rectangles and pictures */
NOX_API NOX_BOOL NoxDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t thickness);
NOX_API NOX_BOOL NoxDrawRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t thickness);
NOX_API NOX_BOOL NoxDrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* fileName);
NOX_API NOX_BOOL NoxDrawPictureW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* fileName);

/* Bar codes */
NOX_API NOX_BOOL NoxSetBarCodeStyle(int32_t symbology, int32_t ratio, int32_t option1, int32_t option2,
                                    NOX_BOOL humanReadable, int32_t textSize, int32_t textAttributes,
                                    const char* faceName);
NOX_API NOX_BOOL NoxSetBarCodeStyleW(int32_t symbology, int32_t ratio, int32_t option1, int32_t option2,
                                     NOX_BOOL humanReadable, int32_t textSize, int32_t textAttributes,
                                     const char16_t* faceName);
NOX_API NOX_BOOL NoxDrawBarCode(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* data);
NOX_API NOX_BOOL NoxDrawBarCodeW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data);
NOX_API int32_t NoxGetBarCodeWidth(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* data);
NOX_API int32_t NoxGetBarCodeWidthW(int32_t left, int32_t top, int32_t right, int32_t bottom, const char16_t* data);

/* Errors, version, diagnostics */
NOX_API int32_t NoxGetErrorCode(void);
NOX_API int32_t NoxGetErrorString(char* buffer, int32_t size);
NOX_API int32_t NoxGetErrorStringW(char16_t* buffer, int32_t size);
NOX_API int32_t NoxGetVersion(char* buffer);
NOX_API int32_t NoxGetVersionW(char16_t* buffer);
NOX_API void NoxComment(const char* text);
NOX_API void NoxCommentW(const char16_t* text);
NOX_API void NoxDebugMode(int32_t modes);

#ifdef __cplusplus
}
#endif

#endif /* NOXAPI62_H */
