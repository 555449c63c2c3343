#!/usr/bin/env python3
"""Turns the benchmark's JSON output into the comparison table (median CPU time)."""
import json
import sys

# row name, what is compared, target ratio of our time to the peer's (None: no peer)
ROWS = [
    ("dxt1_encode", "DXT1 encode 2048², block coder vs stb_dxt", 1.0),
    ("dxt5_encode", "DXT5 encode 2048² RGBA, block coder vs stb_dxt", 1.0),
    ("dxt1_to_argb", "DXT1 → A8R8G8B8 2048², CopySurfaceToSurface vs squish", 1.0),
    ("argb_to_dxt1", "A8R8G8B8 → DXT1 2048², CopyMemoryToSurface vs stb_dxt", 1.3),
    ("png_decode", "PNG decode 2048² RGB vs libpng", 1.05),
    ("jpeg_decode", "JPEG decode 2048² vs libjpeg-turbo", 1.05),
    ("bmp24_decode", "BMP 24-bit bottom-up 2048² vs stb_image", 0.5),
    ("tga_raw_decode", "TGA 32-bit raw 2048² vs stb_image", 1.0),
    ("tga_rle_decode", "TGA 32-bit RLE 2048² vs stb_image", 1.0),
    ("dither_565", "A8R8G8B8 → R5G6B5 dithered 4096² vs memcpy", 4.0),
    ("copy_raw", "A8R8G8B8 → A8R8G8B8 4096² vs memcpy", 1.25),
    ("mip_chain", "mip chain of 2048² A8R8G8B8 vs stb_image_resize box", 0.25),
    ("triangle_resize", "triangle 2048² → 1536² vs stb_image_resize triangle", 1.0),
    ("png_to_texture", "2048² PNG → texture with chain vs libpng decode", 1.2),
]


def main(path):
    data = json.load(open(path))
    medians = {}
    counters = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        medians[name] = b["cpu_time"] if b.get("time_unit") == "ms" else None
        counters[name] = b
    missed = 0
    print("| work | ours (ms) | peer (ms) | ratio | target | met |")
    print("|---|---|---|---|---|---|")
    for row, label, target in ROWS:
        ours = [n for n in medians if n.startswith(row + "/ours/") and not n.endswith("/64")]
        peer = [n for n in medians if n.startswith(row + "/peer/") and not n.endswith("/64")]
        if not ours or not peer:
            print(f"| {label} | - | - | - | ≤ {target}× | not run |")
            continue
        o, p = medians[ours[0]], medians[peer[0]]
        ratio = o / p
        met = ratio <= target
        missed += not met
        print(f"| {label} | {o:.2f} | {p:.2f} | {ratio:.2f}× | ≤ {target}× | {'yes' if met else 'NO'} |")
    dds = sorted((int(n.rsplit("/", 1)[1]), medians[n]) for n in medians if n.startswith("dds_decode/ours/"))
    if dds:
        times = ", ".join(f"{s}²: {t * 1000:.2f} µs" for s, t in dds)
        print(f"| DDS DXT1 decode (constant time) | {times} | - | - | constant | - |")
    frame = [n for n in medians if n.startswith("demo_frame/ours/")]
    if frame:
        t = medians[frame[0]]
        print(f"| demo frame 640x480 (Update + Render, Present to the dummy video driver included) | {t:.3f} | - | - | ≤ 1 ms | {'yes' if t <= 1 else 'NO'} |")
    peak = [n for n in counters if n.startswith("load_peak_memory/ours/") and "/64" not in n]
    if peak:
        b = counters[peak[0]]
        print()
        print(f"Peak memory, 4096² PNG → texture with full chain (fresh process, LoadTextureFromData): growth of "
              f"VmHWM {b['peak_growth_MiB']:.1f} MiB against decoded image + texture "
              f"{b['image_plus_texture_MiB']:.1f} MiB = {b['ratio']:.3f}× (target ≤ 1.1×: "
              f"{'met' if b['ratio'] <= 1.1 else 'NOT met'}). Through LoadTextureFromFile (the {b['file_MiB']:.1f} MiB "
              f"PNG mapped, and closed once decoded): {b['file_ratio']:.3f}×.")
    return missed


if __name__ == "__main__":
    sys.exit(1 if main(sys.argv[1]) else 0)
