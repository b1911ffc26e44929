// The capture the program holds, read back from a page the way the editor reads it: the
// pending capture pulled over the bridge, decoded as a PNG, pixels taken from a canvas.
export async function capture_pixels(page, points) {
  return page.evaluate(`(async () => {
    const transport = await window.__orvoTransport;
    const id = 800000000 + Math.floor(Math.random() * 1000000);
    const answer = await new Promise((resolve) => {
      transport.onMessage((text) => { const m = JSON.parse(text); if (m.id === id) resolve(m); });
      transport.send(JSON.stringify({ id, cmd: "get_pending_capture", args: {} }));
    });
    const value = answer.text_url ? await new Promise((resolve) => {
      const xhr = new XMLHttpRequest(); xhr.open("GET", answer.text_url); xhr.onload = () => resolve(xhr.responseText); xhr.send();
    }) : answer.value;
    const image = new Image();
    image.src = "data:image/png;base64," + value;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const points = ${JSON.stringify(points)};
    return { width: image.width, height: image.height,
             pixels: points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data)) };
  })()`);
}

// Every pixel of one row of the capture, as [r, g, b, a].
export async function capture_row(page, y, width) {
  const points = Array.from({ length: width }, (_, x) => [x, y]);
  return (await capture_pixels(page, points)).pixels;
}
