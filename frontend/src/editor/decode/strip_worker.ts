/// <reference lib="webworker" />
import { decode_base64 } from "./base64_range";
import type { StripJob, StripResult } from "./strip_job";
import { strip_group_png } from "./strip_png";

// Decodes one group of strips of a capture: its base64, its PNG, its pixels.
const scope = self as unknown as DedicatedWorkerGlobalScope;

scope.onmessage = async (message: MessageEvent<StripJob>) => {
  const job = message.data;
  try {
    const bytes = decode_base64(job.text);
    const at = (offset: number) => job.skip + offset - job.base;
    const parts = job.parts.map(([start, end]) => bytes.subarray(at(start), at(end)));
    const png = strip_group_png(job.header, job.rows, parts, job.ends_image, job.adler);
    const bitmap = await createImageBitmap(new Blob([png], { type: "image/png" }));
    scope.postMessage({ id: job.id, bitmap } satisfies StripResult, [bitmap]);
  } catch (error) {
    scope.postMessage({ id: job.id, error: String(error) } satisfies StripResult);
  }
};
