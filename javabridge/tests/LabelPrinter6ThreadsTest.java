import brenvik.commons.nox.LabelPrinter6;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Random;
import java.util.Set;

/**
 * The bridge called from two and from eight threads at once, as the application may:
 * labels printed (each label's calls kept together by the caller), text measured and
 * errors provoked beside them, then calls in no order at all. Nothing crashes, every
 * call answers as in one thread, and every page decodes to its own QR Code.
 */
public final class LabelPrinter6ThreadsTest {
    private static final String PREVIEW = "NOX Label Preview";
    private static final int LABEL_TYPE = 1;     // 24 x 81 mm printable: 283 x 956 dots upright
    private static final int PAGE_X_OFFSET = 2;  // the label type's offset across the head
    private static final int[] QR_BOX = {20, 20, 260, 260};
    private static final int QR_CODE = 23;
    private static final int ERR_BAD_FONT_HANDLE = -4;
    private static final int NO_FONT = 0x7FFF0001;
    private static final int LABELS_EACH = 3;
    private static final String TEXT = "Parcel 0042 Brenvik";

    private static final LabelPrinter6 nox = new LabelPrinter6();
    private static final Path spool = Path.of(System.getenv("NOX_SPOOL_DIR"));
    private static final Object labelSequence = new Object();
    private static final List<String> failures = Collections.synchronizedList(new ArrayList<>());

    static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
        }
    }

    static int measure(int size) {
        int font = nox.createFontUnicodeN("DejaVu Sans", size, 0);
        int width = nox.getTextWidthUnicodeN(font, TEXT);
        nox.deleteFontN(font);
        return width;
    }

    static boolean printLabel(String data) {
        synchronized (labelSequence) {
            return nox.openPrinterUnicodeN(PREVIEW, LABEL_TYPE, true)
                    && nox.setBarCodeStyleUnicodeN(QR_CODE, 0, 0, 0, false, 0, 0, "")
                    && nox.startLabelN()
                    && nox.drawBarCodeWN(QR_BOX[0], QR_BOX[1], QR_BOX[2], QR_BOX[3], data)
                    && nox.endLabelN();
        }
    }

    static void runAll(int count, Runnable[] work) throws InterruptedException {
        Thread[] threads = new Thread[count];
        for (int t = 0; t < count; t++) {
            threads[t] = new Thread(work[t]);
            threads[t].start();
        }
        for (Thread thread : threads) {
            thread.join();
        }
    }

    static List<String> printAndMeasure(int count) throws InterruptedException {
        check(nox.openPrinterUnicodeN(PREVIEW, LABEL_TYPE, true), "openPrinterUnicodeN");
        int[] alone = new int[count];
        for (int t = 0; t < count; t++) {
            alone[t] = measure(8 + t);
        }
        List<String> printed = Collections.synchronizedList(new ArrayList<>());
        Runnable[] work = new Runnable[count];
        for (int t = 0; t < count; t++) {
            final int thread = t;
            work[t] = () -> {
                for (int i = 0; i < LABELS_EACH; i++) {
                    String data = count + "T" + thread + "-L" + i;
                    check(printLabel(data), "printing " + data);
                    printed.add(data);
                    for (int k = 0; k < 5; k++) {
                        int width = measure(8 + thread);
                        check(width == alone[thread], "thread " + thread + " measured " + width + ", alone " + alone[thread]);
                        int none = nox.getTextWidthN(NO_FONT, TEXT);
                        int code = nox.getErrorCodeN();
                        check(none == 0 && code == ERR_BAD_FONT_HANDLE,
                                "thread " + thread + " without a font: " + none + ", error " + code);
                    }
                }
            };
        }
        runAll(count, work);
        return printed;
    }

    static void unorderedCalls(int count) throws InterruptedException {
        Runnable[] work = new Runnable[count];
        for (int t = 0; t < count; t++) {
            final Random random = new Random(t + 1);
            work[t] = () -> {
                for (int i = 0; i < 60; i++) {
                    switch (random.nextInt(6)) {
                        case 0 -> nox.openPrinterUnicodeN(PREVIEW, LABEL_TYPE, random.nextBoolean());
                        case 1 -> nox.startLabelN();
                        case 2 -> nox.drawLineN(10, 10, 200, 10 + random.nextInt(100), 3);
                        case 3 -> nox.endLabelN();
                        case 4 -> nox.closePrinterN();
                        default -> nox.getLabelWidthN();
                    }
                    int code = nox.getErrorCodeN();
                    check(code <= 0 && code >= -17, "undefined error code " + code);
                }
            };
        }
        runAll(count, work);
    }

    static List<Path> pages() throws IOException {
        List<Path> pages = new ArrayList<>();
        for (String line : Files.readAllLines(spool.resolve(PREVIEW).resolve("jobs.log"), StandardCharsets.UTF_8)) {
            if (line.contains("\tpage ")) {
                pages.add(Path.of(line.substring(line.lastIndexOf('\t') + 1)));
            }
        }
        return pages;
    }

    /** Decodes the QR box of every page with one run of the decoder. */
    static List<String> decodedPages(List<Path> pages) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of(System.getProperty("nox.python"),
                System.getProperty("nox.decoder"), "--pages"));
        String box = (QR_BOX[0] + PAGE_X_OFFSET) + "," + QR_BOX[1] + "," + (QR_BOX[2] + PAGE_X_OFFSET) + "," + QR_BOX[3];
        for (Path page : pages) {
            command.add(page + ":" + box);
        }
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        check(process.waitFor() == 0, "decoder exit code (" + output + ")");
        return List.of(output.split("\n"));
    }

    public static void main(String[] args) throws Exception {
        Files.writeString(spool.resolve("printers.conf"), "[" + PREVIEW + "]\n", StandardCharsets.UTF_8);
        Set<String> expected = new HashSet<>();
        for (int count : new int[] {2, 8}) {
            for (String data : printAndMeasure(count)) {
                expected.add("[[\"QRCode\", \"" + data + "\"]]");
            }
        }
        List<Path> pages = pages();
        check(pages.size() == expected.size(), pages.size() + " pages for " + expected.size() + " labels");
        Set<String> decoded = new HashSet<>(decodedPages(pages));
        check(decoded.equals(expected), "decoded " + decoded + ", printed " + expected);

        for (int count : new int[] {2, 8}) {
            unorderedCalls(count);
        }
        nox.closePrinterN();
        for (String failure : failures) {
            System.out.println("FAILED: " + failure);
        }
        System.out.println(failures.isEmpty() ? "LabelPrinter6ThreadsTest: all checks passed"
                : "LabelPrinter6ThreadsTest: " + failures.size() + " checks failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
