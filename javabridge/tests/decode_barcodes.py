"""Decodes the bar codes in boxes of a page PNG with zxing-cpp, an independent decoder.

Usage: decode_barcodes.py PAGE.png LEFT,TOP,RIGHT,BOTTOM ...
Prints one JSON list: for each box, the [format, text] pairs found in it.
   or: decode_barcodes.py --pages PAGE.png:LEFT,TOP,RIGHT,BOTTOM ...
Prints one line a page: the [format, text] pairs found in its box.
"""
import json
import sys

import numpy
import zxingcpp
from PIL import Image


def decode_box(page, box):
    left, top, right, bottom = (int(v) for v in box.split(","))
    grey = numpy.array(page.convert("L").crop((left, top, right, bottom)), dtype=numpy.uint8)
    # A quiet zone of white around the symbol, whatever the box held at its edge.
    framed = numpy.pad(grey, 20, constant_values=255)
    found = zxingcpp.read_barcodes(framed, try_downscale=False)
    return [[str(result.format).split(".")[-1], result.text] for result in found if result.valid]


def main():
    if sys.argv[1] == "--pages":
        for argument in sys.argv[2:]:
            path, box = argument.rsplit(":", 1)
            print(json.dumps(decode_box(Image.open(path), box)))
        return
    page = Image.open(sys.argv[1])
    print(json.dumps([decode_box(page, box) for box in sys.argv[2:]]))


if __name__ == "__main__":
    main()
