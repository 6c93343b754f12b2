import brenvik.commons.nox.LabelPrinter6;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Measurement run: resident memory before and after blocks of 100 000 bridge calls with
 * String arguments. Every string the bridge obtains must be released, so the figure stays
 * flat.
 */
public final class StringCallMemoryRun {
    private static final int CALLS = 100_000;

    static long residentKilobytes() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        return -1;
    }

    static int callWithStrings(LabelPrinter6 nox, int font, int i, String narrow, String wide) {
        switch (i % 8) {
            case 0: return nox.getTextWidthN(font, narrow);
            case 1: return nox.getTextWidthUnicodeN(font, wide);
            case 2: return nox.getTextHeightN(font, narrow);
            case 3: return nox.getTextHeightUnicodeN(font, wide);
            case 4: return nox.drawTextXYN(0, 900, font, narrow) ? 1 : 0;
            case 5: return nox.drawTextXYUnicodeN(0, 900, font, wide) ? 1 : 0;
            case 6: return nox.setBarCodeStyleN(4, 0, 0, 0, true, 8, 0, "DejaVu Sans") ? 1 : 0;
            default: return nox.setBarCodeStyleUnicodeN(4, 0, 0, 0, true, 8, 0, "DejaVu Sans") ? 1 : 0;
        }
    }

    public static void main(String[] args) throws IOException {
        LabelPrinter6 nox = new LabelPrinter6();
        if (!nox.openPrinterUnicodeN("NOX Label Preview", 1, true) || !nox.startLabelN()) {
            System.out.println("no printer: error " + nox.getErrorCodeN());
            System.exit(1);
        }
        int font = nox.createFontUnicodeN("DejaVu Sans", 8, 0);
        // 200 characters each: a leak of one copy per call would be 20 MB (UTF-8) to
        // 40 MB (UTF-16) over the run.
        String narrow = "Label-0123456789".repeat(12) + "ABCDEFGH";
        String wide = "Grüße aus Köln ".repeat(13) + "ÄÖÜäö";

        long sum = 0;
        for (int i = 0; i < 20_000; i++) {
            sum += callWithStrings(nox, font, i, narrow, wide);
        }
        // The first block still carries the JIT's own growth; a leak would show in every block.
        long before = residentKilobytes();
        System.out.printf("%d calls a block, %d- and %d-character strings; VmRSS %d kB after the warm-up%n",
                CALLS, narrow.length(), wide.length(), before);
        for (int block = 1; block <= 3; block++) {
            for (int i = 0; i < CALLS; i++) {
                sum += callWithStrings(nox, font, i, narrow, wide);
            }
            long after = residentKilobytes();
            System.out.printf("block %d: VmRSS %d kB, %+d kB%n", block, after, after - before);
            before = after;
        }
        System.out.println("checksum " + sum);
        nox.deleteFontN(font);
        nox.closePrinterN();
    }
}
