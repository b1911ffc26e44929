// Known content on the session's screen, painted on the root window, so a capture's pixels
// can be checked against what was on screen: vertical stripes of distinct colours, or a
// pattern that encodes each pixel's position.
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const stripe_width = 50;
export const stripe_colours = [
  [230, 40, 40], [40, 200, 60], [40, 80, 220], [240, 200, 30], [150, 60, 200], [30, 200, 200], [250, 250, 250], [20, 20, 20],
];

export function colour_at(x) {
  return stripe_colours[Math.floor(x / stripe_width) % stripe_colours.length];
}

export function paint_root_stripes(width, height) {
  paint_root(width, height, (x) => colour_at(x));
}

// Every pixel's colour spells out where it is (x, y < 4096), so a captured pixel tells
// exactly which desktop pixel it came from.
export function coordinate_colour(x, y) {
  return [x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)];
}

export function position_of([r, g, b]) {
  return [((b >> 4) << 8) | r, ((b & 15) << 8) | g];
}

export function paint_root_coordinates(width, height) {
  paint_root(width, height, coordinate_colour);
}

// Dark squares of two colours: a white frame shows on it, and so does a veil over it.
export const dark_colours = [[40, 60, 90], [90, 50, 40]];
export function paint_root_dark_squares(width, height, size = 100) {
  paint_root(width, height, (x, y) => dark_colours[(Math.floor(x / size) + Math.floor(y / size)) % 2]);
}

function paint_root(width, height, colour_of) {
  const pixels = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) pixels.set(colour_of(x, y), (y * width + x) * 3);
  }
  const file = join(mkdtempSync(join(tmpdir(), "orvo-pattern-")), "pattern.ppm");
  writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), pixels]));
  execFileSync(process.env.ORVO_PAINT_ROOT, [file]);
}
