import brenvik.commons.nox.LabelPrinter6;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import javax.imageio.ImageIO;

/**
 * Prints a label on the file printer through the bridge, checking every result and the
 * printed page. Runs with a private NOX_SPOOL_DIR, TMPDIR and NOX_CLIPBOARD_FILE.
 */
public final class LabelPrinter6Test {
    private static final String PREVIEW = "NOX Label Preview";
    private static final String ACCENTED_PRINTER = "Étiquettes Süd";
    private static final int LABEL_TYPE = 1;      // 24 x 81 mm printable: 283 x 956 dots upright
    private static final int PAGE_X_OFFSET = 2;   // the label type's offset across the head
    private static final String ACCENTED = "Grüße Köln";
    private static final int ERR_GENERIC = -2;
    private static final int ERR_BAD_FONT_HANDLE = -4;
    private static final int ERR_PRINTER_OPEN = -14;

    private static final LabelPrinter6 nox = new LabelPrinter6();
    private static final Path spool = Path.of(System.getenv("NOX_SPOOL_DIR"));
    private static final Path tmp = Path.of(System.getenv("TMPDIR"));
    private static final Path clipboard = Path.of(System.getenv("NOX_CLIPBOARD_FILE"));
    private static int failures;

    /** What the library reads when the UTF-8 bytes of text arrive as Windows-1252 characters. */
    static String asWindows1252(String text) {
        return new String(text.getBytes(StandardCharsets.UTF_8), Charset.forName("windows-1252"));
    }

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    static void checkEquals(Object expected, Object actual, String what) {
        check(Objects.equals(expected, actual), what + ": expected <" + expected + ">, got <" + actual + ">");
    }

    public static void main(String[] args) throws Exception {
        checkEquals("7.1.0.431", nox.getVersionN(), "getVersionN");
        checkEquals(0, nox.getErrorCodeN(), "error code after load");
        Files.writeString(spool.resolve("printers.conf"),
                "[" + PREVIEW + "]\n[" + ACCENTED_PRINTER + "]\n", StandardCharsets.UTF_8);

        opensPrinters();
        nullStringsNeverReachTheLibrary();
        printsALabel();
        debugModeOnAndOff();
        copiesTheLabelToTheClipboard();
        nox.closePrinterN();
        checkEquals(0, nox.getLabelWidthN(), "canvas width after closePrinterN");

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("LabelPrinter6Test: all checks passed");
    }

    static void opensPrinters() {
        check(!nox.openPrinterN("No Such Printer", LABEL_TYPE, true), "openPrinterN of an unknown printer fails");
        checkEquals(ERR_PRINTER_OPEN, nox.getErrorCodeN(), "error code after a failed open");

        // portrait true reaches the library as 1 (upright), false as 0 (crosswise).
        for (boolean unicode : new boolean[] {false, true}) {
            for (boolean portrait : new boolean[] {false, true}) {
                String call = (unicode ? "openPrinterUnicodeN" : "openPrinterN") + " portrait " + portrait;
                check(unicode ? nox.openPrinterUnicodeN(PREVIEW, LABEL_TYPE, portrait)
                        : nox.openPrinterN(PREVIEW, LABEL_TYPE, portrait), call);
                checkEquals(portrait ? 283 : 956, nox.getLabelWidthN(), call + ": canvas width");
                checkEquals(portrait ? 956 : 283, nox.getLabelHeightN(), call + ": canvas height");
            }
        }

        // A name beyond ASCII arrives intact only through the Unicode native.
        check(nox.openPrinterUnicodeN(ACCENTED_PRINTER, LABEL_TYPE, true), "openPrinterUnicodeN of " + ACCENTED_PRINTER);
        check(!nox.openPrinterN(ACCENTED_PRINTER, LABEL_TYPE, true), "openPrinterN of " + ACCENTED_PRINTER + " fails");
        checkEquals(ERR_PRINTER_OPEN, nox.getErrorCodeN(), "error code after the narrow accented open");

        check(nox.openPrinterN(PREVIEW, LABEL_TYPE, true), "openPrinterN upright");
        checkEquals(0, nox.getErrorCodeN(), "error code after open");
        checkEquals(283, nox.getLabelWidthN(), "upright canvas width");
        checkEquals(956, nox.getLabelHeightN(), "upright canvas height");
    }

    interface StringCall {
        void call();
    }

    static void nullStringsNeverReachTheLibrary() {
        check(nox.startLabelN(), "startLabelN");
        check(!nox.drawTextXYUnicodeN(0, 0, 0x7fff, "x"), "text with a font handle that was never made");
        checkEquals(ERR_BAD_FONT_HANDLE, nox.getErrorCodeN(), "error code of the bad font handle");

        List<StringCall> calls = List.of(
                () -> nox.openPrinterN(null, LABEL_TYPE, true),
                () -> nox.openPrinterUnicodeN(null, LABEL_TYPE, true),
                () -> nox.createFontN(null, 10, 0),
                () -> nox.createFontUnicodeN(null, 10, 0),
                () -> nox.getTextWidthN(1, null),
                () -> nox.getTextWidthUnicodeN(1, null),
                () -> nox.getTextHeightN(1, null),
                () -> nox.getTextHeightUnicodeN(1, null),
                () -> nox.drawTextXYN(0, 0, 1, null),
                () -> nox.drawTextXYUnicodeN(0, 0, 1, null),
                () -> nox.drawPictureN(0, 0, 10, 10, null),
                () -> nox.drawPictureUnicodeN(0, 0, 10, 10, null),
                () -> nox.setBarCodeStyleN(4, 0, 0, 0, false, 0, 0, null),
                () -> nox.setBarCodeStyleUnicodeN(4, 0, 0, 0, false, 0, 0, null),
                () -> nox.drawBarCodeN(0, 0, 100, 100, null),
                () -> nox.drawBarCodeWN(0, 0, 100, 100, null));
        for (int i = 0; i < calls.size(); i++) {
            boolean thrown = false;
            try {
                calls.get(i).call();
            } catch (NullPointerException expected) {
                thrown = true;
            }
            check(thrown, "null String call " + i + " throws NullPointerException");
        }
        // Had any call reached the library, it would have reset the error code, and an
        // open would have closed the printer.
        checkEquals(ERR_BAD_FONT_HANDLE, nox.getErrorCodeN(), "error code after the null calls");
        checkEquals(283, nox.getLabelWidthN(), "printer still open after the null calls");
    }

    // Where everything goes on the upright canvas (x, y in canvas dots).
    static final int FRAME = 4, FRAME_THICKNESS = 3;
    static final int TEXT_X = 20, TEXT_UNICODE_Y = 20;
    static final int LINE_Y = 200, LINE_LEFT = 20, LINE_RIGHT = 260, LINE_THICKNESS = 4;
    static final int PICTURE_TOP = 220, PICTURE_SIDE = 100;
    static final int[] CODE128_BOX = {20, 340, 263, 460};
    static final int[] QR_BOX = {60, 480, 220, 640};
    static final int[] READABLE_BOX = {20, 660, 263, 780};
    static final String CODE128_DATA = "NOX-4711";
    static final String READABLE_DATA = "LP6-0815";
    static final String QR_DATA = "Grüße aus Köln";

    static void printsALabel() throws IOException, InterruptedException {
        check(nox.startLabelN(), "startLabelN");
        int width = nox.getLabelWidthN();
        int height = nox.getLabelHeightN();
        check(nox.drawRectangleN(FRAME, FRAME, width - 2 * FRAME, height - 2 * FRAME, FRAME_THICKNESS), "drawRectangleN");

        int unicodeFont = nox.createFontUnicodeN("DejaVu Sans", 8, 0);
        int narrowFont = nox.createFontN("DejaVu Sans", 8, 0);
        check(unicodeFont != 0 && narrowFont != 0 && unicodeFont != narrowFont, "two fonts made");

        String mojibake = asWindows1252(ACCENTED);
        checkEquals("GrÃ¼ÃŸe KÃ¶ln", mojibake, "Windows-1252 reading of the UTF-8 bytes");
        int textHeight = nox.getTextHeightUnicodeN(unicodeFont, ACCENTED);
        check(textHeight > 20 && textHeight < 60, "text height " + textHeight);
        checkEquals(textHeight, nox.getTextHeightN(narrowFont, ACCENTED), "getTextHeightN");
        checkEquals(nox.getTextWidthUnicodeN(unicodeFont, "Label 42"), nox.getTextWidthN(narrowFont, "Label 42"),
                "ASCII measures alike through both natives");
        int unicodeWidth = nox.getTextWidthUnicodeN(unicodeFont, ACCENTED);
        int narrowWidth = nox.getTextWidthN(narrowFont, ACCENTED);
        checkEquals(nox.getTextWidthUnicodeN(unicodeFont, mojibake), narrowWidth,
                "getTextWidthN measures the UTF-8 bytes as Windows-1252 characters");
        check(narrowWidth > unicodeWidth && unicodeWidth > 0, "narrow width " + narrowWidth + " > " + unicodeWidth);

        int narrowY = TEXT_UNICODE_Y + textHeight + 10;
        int mojibakeY = narrowY + textHeight + 10;
        check(nox.drawTextXYUnicodeN(TEXT_X, TEXT_UNICODE_Y, unicodeFont, ACCENTED), "drawTextXYUnicodeN");
        check(nox.drawTextXYN(TEXT_X, narrowY, narrowFont, ACCENTED), "drawTextXYN");
        check(nox.drawTextXYUnicodeN(TEXT_X, mojibakeY, unicodeFont, mojibake), "drawTextXYUnicodeN of the reading");
        check(mojibakeY + textHeight < LINE_Y - 10, "texts above the line");

        check(nox.drawLineN(LINE_LEFT, LINE_Y, LINE_RIGHT, LINE_Y, LINE_THICKNESS), "drawLineN");

        Path accentedPicture = halfBlackPicture("bild-ä.png");
        Path plainPicture = halfBlackPicture("plain.png");
        check(nox.drawPictureUnicodeN(20, PICTURE_TOP, 20 + PICTURE_SIDE, PICTURE_TOP + PICTURE_SIDE,
                accentedPicture.toString()), "drawPictureUnicodeN of an accented file name");
        check(nox.drawPictureN(150, PICTURE_TOP, 150 + PICTURE_SIDE, PICTURE_TOP + PICTURE_SIDE,
                plainPicture.toString()), "drawPictureN of an ASCII file name");
        // The imaging layer also tries a name's bytes as they are, so the UTF-8 bytes of an
        // accented name find the file too.
        check(nox.drawPictureN(150, PICTURE_TOP, 150 + PICTURE_SIDE, PICTURE_TOP + PICTURE_SIDE,
                accentedPicture.toString()), "drawPictureN of an accented file name");
        check(!nox.drawPictureN(150, PICTURE_TOP, 150 + PICTURE_SIDE, PICTURE_TOP + PICTURE_SIDE,
                tmp.resolve("missing.png").toString()), "drawPictureN of a missing file fails");
        check(nox.getErrorCodeN() < 0, "error code of the missing picture: " + nox.getErrorCodeN());

        check(nox.setBarCodeStyleUnicodeN(4, 0, 0, 0, false, 0, 0, ""), "setBarCodeStyleUnicodeN Code 128");
        check(nox.drawBarCodeN(CODE128_BOX[0], CODE128_BOX[1], CODE128_BOX[2], CODE128_BOX[3], CODE128_DATA),
                "drawBarCodeN");
        check(nox.setBarCodeStyleN(4, 0, 0, 0, true, 10, 1, "DejaVu Sans"), "setBarCodeStyleN Code 128 with text");
        check(nox.drawBarCodeWN(READABLE_BOX[0], READABLE_BOX[1], READABLE_BOX[2], READABLE_BOX[3], READABLE_DATA),
                "drawBarCodeWN with text");
        check(nox.setBarCodeStyleN(23, 0, 0, 0, false, 0, 0, ""), "setBarCodeStyleN QR Code");
        // QR Code takes any text, but no unpaired surrogate: the data error comes back as -2.
        check(!nox.drawBarCodeWN(QR_BOX[0], QR_BOX[1], QR_BOX[2], QR_BOX[3], "Stra\uD800e"),
                "drawBarCodeWN of an unpaired surrogate");
        checkEquals(ERR_GENERIC, nox.getErrorCodeN(), "error code of the refused data");
        check(nox.drawBarCodeWN(QR_BOX[0], QR_BOX[1], QR_BOX[2], QR_BOX[3], QR_DATA), "drawBarCodeWN");

        int pagesBefore = pages().size();
        check(nox.endLabelN(), "endLabelN");
        checkEquals(0, nox.getErrorCodeN(), "error code after endLabelN");
        List<Path> pages = pages();
        checkEquals(pagesBefore + 1, pages.size(), "pages in the job log");
        if (pages.isEmpty()) {
            return;
        }
        Path pagePath = pages.get(pages.size() - 1);
        checkPage(ImageIO.read(pagePath.toFile()), width, height, textHeight, narrowY, mojibakeY);
        checkBarCodes(pagePath);

        check(nox.deleteFontN(narrowFont) != 0, "deleteFontN");
        checkEquals(0, nox.deleteFontN(narrowFont), "deleteFontN of a deleted font");
        check(nox.deleteFontN(unicodeFont) != 0, "deleteFontN");
    }

    /** A 40 x 40 colour picture, its left half black. */
    static Path halfBlackPicture(String name) throws IOException {
        BufferedImage image = new BufferedImage(40, 40, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 40; y++) {
            for (int x = 0; x < 40; x++) {
                image.setRGB(x, y, x < 20 ? 0x000000 : 0xFFFFFF);
            }
        }
        Path path = tmp.resolve(name);
        ImageIO.write(image, "png", path.toFile());
        return path;
    }

    /** The page files the printer's job log names, oldest first. */
    static List<Path> pages() throws IOException {
        List<Path> pages = new ArrayList<>();
        Path log = spool.resolve(PREVIEW).resolve("jobs.log");
        if (!Files.exists(log)) {
            return pages;
        }
        for (String line : Files.readAllLines(log, StandardCharsets.UTF_8)) {
            if (line.contains("\tpage ")) {
                pages.add(Path.of(line.substring(line.lastIndexOf('\t') + 1)));
            }
        }
        return pages;
    }

    /** A printed page, addressed in canvas dots. */
    static final class Page {
        final BufferedImage image;

        Page(BufferedImage image) {
            this.image = image;
        }

        boolean black(int x, int y) {
            return (image.getRGB(x + PAGE_X_OFFSET, y) & 0xFFFFFF) == 0;
        }

        int blackIn(int left, int top, int right, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; y++) {
                for (int x = left; x < right; x++) {
                    count += black(x, y) ? 1 : 0;
                }
            }
            return count;
        }

        /** The rightmost black column in a band of rows, -1 when the band is white. */
        int rightmostInk(int left, int right, int top, int bottom) {
            for (int x = right - 1; x >= left; x--) {
                if (blackIn(x, top, x + 1, bottom) > 0) {
                    return x;
                }
            }
            return -1;
        }

        boolean sameRows(int firstTop, int secondTop, int rows, int left, int right) {
            for (int y = 0; y < rows; y++) {
                for (int x = left; x < right; x++) {
                    if (black(x, firstTop + y) != black(x, secondTop + y)) {
                        return false;
                    }
                }
            }
            return true;
        }
    }

    static void checkPage(BufferedImage image, int width, int height, int textHeight, int narrowY, int mojibakeY) {
        check(image != null, "page readable");
        if (image == null) {
            return;
        }
        check(image.getWidth() >= width + PAGE_X_OFFSET && image.getHeight() >= height,
                "page " + image.getWidth() + " x " + image.getHeight() + " holds the canvas");
        Page page = new Page(image);

        // The frame: concentric one-dot outlines, the outermost one dot inside the
        // rectangle (x + 1 to x + width - 2), nothing outside it.
        int outer = FRAME + 1, inner = outer + FRAME_THICKNESS;
        int frameRight = width - FRAME - 1, frameBottom = height - FRAME - 1;
        int across = frameRight - outer, down = frameBottom - outer;
        checkEquals(across * FRAME_THICKNESS, page.blackIn(outer, outer, frameRight, inner), "frame top");
        checkEquals(across * FRAME_THICKNESS, page.blackIn(outer, frameBottom - FRAME_THICKNESS, frameRight,
                frameBottom), "frame bottom");
        checkEquals(down * FRAME_THICKNESS, page.blackIn(outer, outer, inner, frameBottom), "frame left");
        checkEquals(down * FRAME_THICKNESS, page.blackIn(frameRight - FRAME_THICKNESS, outer, frameRight,
                frameBottom), "frame right");
        checkEquals(0, page.blackIn(0, 0, width, outer), "white above the frame");
        checkEquals(0, page.blackIn(0, 0, outer, height), "white left of the frame");

        // The narrow text is drawn exactly as its Windows-1252 reading, and wider than the
        // Unicode text.
        int left = inner, right = frameRight - FRAME_THICKNESS;
        check(page.blackIn(left, TEXT_UNICODE_Y, right, TEXT_UNICODE_Y + textHeight) > 100, "ink of the Unicode text");
        check(page.blackIn(left, narrowY, right, narrowY + textHeight) > 100, "ink of the narrow text");
        check(page.sameRows(narrowY, mojibakeY, textHeight, left, right),
                "narrow text drawn as the Windows-1252 reading of its UTF-8 bytes");
        check(!page.sameRows(TEXT_UNICODE_Y, narrowY, textHeight, left, right), "Unicode text differs from narrow");
        int narrowEnd = page.rightmostInk(left, right, narrowY, narrowY + textHeight);
        int unicodeEnd = page.rightmostInk(left, right, TEXT_UNICODE_Y, TEXT_UNICODE_Y + textHeight);
        check(narrowEnd > unicodeEnd, "narrow text ends at " + narrowEnd + ", after the Unicode text at " + unicodeEnd);

        // The line: black along its length, white well above and below.
        int lineInk = page.blackIn(LINE_LEFT + 5, LINE_Y - 10, LINE_RIGHT - 5, LINE_Y + 10);
        int lineLength = LINE_RIGHT - LINE_LEFT - 10;
        check(lineInk >= lineLength * (LINE_THICKNESS - 1) && lineInk <= lineLength * (LINE_THICKNESS + 1),
                "line ink " + lineInk);
        checkEquals(0, page.blackIn(LINE_LEFT + 5, LINE_Y - 10, LINE_RIGHT - 5, LINE_Y - 4), "white above the line");

        // Bars alone run the full height of their box; with the human-readable text the
        // bottom of the box holds the text instead.
        int barsMiddle = (CODE128_BOX[1] + CODE128_BOX[3]) / 2;
        check(page.sameRows(barsMiddle, CODE128_BOX[3] - 2, 1, CODE128_BOX[0], CODE128_BOX[2]),
                "bars without text reach the bottom of their box");
        int readableMiddle = (READABLE_BOX[1] + READABLE_BOX[3]) / 2;
        check(!page.sameRows(readableMiddle - 20, READABLE_BOX[3] - 8, 1, READABLE_BOX[0], READABLE_BOX[2]),
                "human-readable text below the bars");

        // The two pictures: left halves black, right halves white.
        for (int pictureLeft : new int[] {20, 150}) {
            int top = PICTURE_TOP + 5, bottom = PICTURE_TOP + PICTURE_SIDE - 5;
            int area = 40 * (bottom - top);
            checkEquals(area, page.blackIn(pictureLeft + 5, top, pictureLeft + 45, bottom), "black half at " + pictureLeft);
            checkEquals(0, page.blackIn(pictureLeft + 55, top, pictureLeft + 95, bottom), "white half at " + pictureLeft);
        }
    }

    static void checkBarCodes(Path pagePath) throws IOException, InterruptedException {
        String python = System.getProperty("nox.python");
        String decoder = System.getProperty("nox.decoder");
        List<String> command = List.of(python, decoder, pagePath.toString(), pageBox(CODE128_BOX), pageBox(QR_BOX),
                pageBox(READABLE_BOX));
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        checkEquals(0, process.waitFor(), "decoder exit code (" + output + ")");
        checkEquals("[[[\"Code128\", \"" + CODE128_DATA + "\"]], [[\"QRCode\", \"" + jsonEscaped(QR_DATA) + "\"]], "
                + "[[\"Code128\", \"" + READABLE_DATA + "\"]]]", output, "bar codes decoded from the page");
    }

    static String pageBox(int[] box) {
        return (box[0] + PAGE_X_OFFSET) + "," + box[1] + "," + (box[2] + PAGE_X_OFFSET) + "," + box[3];
    }

    /** Python's json.dumps form of a text: ASCII with \\uXXXX escapes. */
    static String jsonEscaped(String text) {
        StringBuilder escaped = new StringBuilder();
        for (char c : text.toCharArray()) {
            escaped.append(c < 128 ? String.valueOf(c) : String.format("\\u%04x", (int) c));
        }
        return escaped.toString();
    }

    static void debugModeOnAndOff() throws IOException {
        Path log = tmp.resolve("NoxSdk.log");
        nox.debugModeN(true);
        String text = Files.exists(log) ? Files.readString(log, StandardCharsets.ISO_8859_1) : "";
        check(text.contains("Debug modes enabled:  DEBUG_LOG DEBUG_VIRTUAL_PRINT DEBUG_ENTER_EXIT"),
                "debugModeN(true) turns on log, virtual print and tracing");

        // Virtual print: the label goes to the clipboard, framed, instead of to a page.
        int pagesBefore = pages().size();
        check(nox.startLabelN(), "startLabelN in debug mode");
        check(nox.endLabelN(), "endLabelN in debug mode");
        checkEquals(pagesBefore, pages().size(), "no page printed in debug mode");
        BufferedImage copy = Files.exists(clipboard) ? ImageIO.read(clipboard.toFile()) : null;
        check(copy != null && copy.getWidth() == 283 + 2 && copy.getHeight() == 956 + 2,
                "framed clipboard copy of the virtual print");
        text = Files.readString(log, StandardCharsets.ISO_8859_1);
        check(text.contains("NoxEndLabel()"), "calls traced in debug mode");

        nox.debugModeN(false);
        long size = Files.size(log);
        checkEquals(0, nox.getErrorCodeN(), "error code in debug mode");
        checkEquals(283, nox.getLabelWidthN(), "canvas width after debugModeN(false)");
        check(nox.startLabelN(), "startLabelN after debugModeN(false)");
        checkEquals(size, Files.size(log), "nothing logged after debugModeN(false)");
    }

    static void copiesTheLabelToTheClipboard() throws IOException {
        Files.deleteIfExists(clipboard);
        nox.copyLabelToClipboardN();
        BufferedImage copy = Files.exists(clipboard) ? ImageIO.read(clipboard.toFile()) : null;
        check(copy != null && copy.getWidth() == 283 && copy.getHeight() == 956, "copyLabelToClipboardN");
    }
}
