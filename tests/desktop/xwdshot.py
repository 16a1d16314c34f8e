"""Reads what a window shows on the X server, through xwd, as rows of RGB pixels."""

import struct
import subprocess


def window_pixels(window, env):
    """The window's pixels now: (width, height, rows), each row a list of (r, g, b)."""
    dump = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=20).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        raise ValueError("xwd gave %d bits a pixel; only 32 are read" % bits_per_pixel)
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    start = header_size + 12 * colours
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = dump[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        values = struct.unpack(order + "%dI" % width, line)
        rows.append([(channel(v, red_mask), channel(v, green_mask), channel(v, blue_mask)) for v in values])
    return width, height, rows
