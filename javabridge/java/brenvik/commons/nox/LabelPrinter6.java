package brenvik.commons.nox;

/**
 * The NOX label printer library ({@code libNoxApi62.so}) for Java, through the native
 * bridge {@code libnox6_32.so}.
 *
 * <p>Loading this class loads the bridge with {@code System.loadLibrary("nox6_32")}: the
 * bridge must lie on {@code java.library.path}, and {@code libNoxApi62.so} beside it (or
 * where the dynamic linker finds it). When that library, or any function the bridge uses,
 * is missing, loading fails with an {@link UnsatisfiedLinkError}.
 *
 * <p>Every method forwards to one function of the library with its arguments in the same
 * order and hands the library's result back unchanged. A typical label:
 * {@code openPrinterUnicodeN}, {@code startLabelN}, the drawing calls, {@code endLabelN}
 * (which prints the page), and {@code closePrinterN} at the end. Coordinates and sizes are
 * printer dots on the label canvas, origin top-left.
 *
 * <h2>Results</h2>
 * <ul>
 * <li>{@code boolean}: the library's success flag, {@code true} for success. On
 *     {@code false}, {@link #getErrorCodeN()} tells why.</li>
 * <li>{@code int}: widths, heights, font handles (0 when no font was made), the
 *     result of {@link #deleteFontN(int)} (non-zero when deleted) and error codes
 *     (0 for none, negative for the library's codes).</li>
 * </ul>
 *
 * <h2>Strings</h2>
 * <ul>
 * <li>Methods named {@code ...UnicodeN}, and {@link #drawBarCodeWN}, carry any text
 *     unchanged (UTF-16).</li>
 * <li>The other methods taking a String hand the library the string's modified UTF-8
 *     bytes, which the library reads as Windows-1252 characters: plain ASCII arrives
 *     unchanged, every other character arrives as the characters of its UTF-8 bytes
 *     (for example "é" as "Ã©"). Use the Unicode methods for anything but ASCII. (File
 *     names are the exception: the library also tries a name's bytes as they are, so
 *     {@link #drawPictureN} finds files with accented names too.)</li>
 * <li>A {@code null} String throws {@link NullPointerException}; the library is not
 *     called and its error code stays as it was.</li>
 * </ul>
 *
 * <p>The library keeps one process-wide printer, label and error code: call it from one
 * thread at a time. Objects of this class hold no state; any instance reaches the same
 * library.
 */
public class LabelPrinter6 {
    static {
        System.loadLibrary("nox6_32");
    }

    /** Any number of instances may exist; they all reach the same library. */
    public LabelPrinter6() {
    }

    /** Opens a printer by name (ASCII) for a label type of the catalogue; portrait {@code true} gives an upright canvas. */
    public native boolean openPrinterN(String printerName, int labelType, boolean portrait);

    /** Opens a printer by name for a label type of the catalogue; portrait {@code true} gives an upright canvas. */
    public native boolean openPrinterUnicodeN(String printerName, int labelType, boolean portrait);

    /** Closes the open printer, if any. */
    public native void closePrinterN();

    /** Starts a label on a white canvas. */
    public native boolean startLabelN();

    /** Prints the label as one page. */
    public native boolean endLabelN();

    /** The canvas width in dots. */
    public native int getLabelWidthN();

    /** The canvas height in dots. */
    public native int getLabelHeightN();

    /** Creates a font; size in points, attributes 1 bold, 2 italic, 4 underlined. Returns its handle, 0 on failure. */
    public native int createFontN(String faceName, int size, int attributes);

    /** Creates a font; size in points, attributes 1 bold, 2 italic, 4 underlined. Returns its handle, 0 on failure. */
    public native int createFontUnicodeN(String faceName, int size, int attributes);

    /** Deletes a font; non-zero when it was deleted. */
    public native int deleteFontN(int font);

    /** Width of a text in dots, 0 on failure. */
    public native int getTextWidthN(int font, String text);

    /** Width of a text in dots, 0 on failure. */
    public native int getTextWidthUnicodeN(int font, String text);

    /** Height of a text in dots, 0 on failure. */
    public native int getTextHeightN(int font, String text);

    /** Height of a text in dots, 0 on failure. */
    public native int getTextHeightUnicodeN(int font, String text);

    /** Draws a text with its top-left corner at (x, y). */
    public native boolean drawTextXYN(int x, int y, int font, String text);

    /** Draws a text with its top-left corner at (x, y). */
    public native boolean drawTextXYUnicodeN(int x, int y, int font, String text);

    /** Draws a frame of the given line thickness. */
    public native boolean drawRectangleN(int x, int y, int width, int height, int thickness);

    /** Draws a line of the given thickness. */
    public native boolean drawLineN(int x1, int y1, int x2, int y2, int thickness);

    /** Draws a picture file (PNG, JPEG or BMP) into a box. */
    public native boolean drawPictureN(int left, int top, int right, int bottom, String fileName);

    /** Draws a picture file (PNG, JPEG or BMP) into a box. */
    public native boolean drawPictureUnicodeN(int left, int top, int right, int bottom, String fileName);

    /**
     * Chooses the bar code style for the following bar codes: symbology (1 Code 39,
     * 2 Interleaved 2 of 5, 3 Codabar, 4 Code 128, 5 UPC-A, 6 UPC-E, 7 EAN-13, 8 POSTNET,
     * 9 RM4SCC, 20 MaxiCode, 21 PDF417, 22 Data Matrix, 23 QR Code), wide-to-narrow ratio
     * in tenths (0 for the default), two symbology options and the human-readable text.
     */
    public native boolean setBarCodeStyleN(int symbology, int ratio, int option1, int option2,
                                           boolean humanReadable, int textSize, int textAttributes,
                                           String faceName);

    /** As {@link #setBarCodeStyleN}, with the face name in Unicode. */
    public native boolean setBarCodeStyleUnicodeN(int symbology, int ratio, int option1, int option2,
                                                  boolean humanReadable, int textSize, int textAttributes,
                                                  String faceName);

    /** Draws a bar code of the current style into a box. */
    public native boolean drawBarCodeN(int left, int top, int right, int bottom, String data);

    /** Draws a bar code of the current style into a box, data in Unicode. */
    public native boolean drawBarCodeWN(int left, int top, int right, int bottom, String data);

    /** The library's error code: 0 for none, negative for the library's codes. */
    public native int getErrorCodeN();

    /** Copies the label canvas to the clipboard. */
    public native void copyLabelToClipboardN();

    /** Debug log, virtual print and call tracing on ({@code true}) or every debug mode off. */
    public native void debugModeN(boolean on);

    /** The library's version, "7.1.0.431". */
    public native String getVersionN();
}
