const thumb_width = 228;
const thumb_height = 144;

/** The whole canvas, scaled to fit (small captures scaled up), letterboxed on dark grey. */
export function make_thumbnail(source: HTMLCanvasElement): string {
  const thumb = document.createElement("canvas");
  thumb.width = thumb_width;
  thumb.height = thumb_height;
  const ctx = thumb.getContext("2d");
  if (!ctx) return "";
  ctx.fillStyle = "#1a1a1a";
  ctx.fillRect(0, 0, thumb_width, thumb_height);
  const scale = Math.min(thumb_width / source.width, thumb_height / source.height);
  const w = source.width * scale;
  const h = source.height * scale;
  ctx.drawImage(source, (thumb_width - w) / 2, (thumb_height - h) / 2, w, h);
  return thumb.toDataURL("image/jpeg", 0.7);
}
