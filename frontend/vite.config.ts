import { defineConfig } from "vite";

// One script module and one stylesheet under assets/, as the native side embeds them.
export default defineConfig({
  build: {
    outDir: process.env.ORVO_DIST_DIR ?? "../dist",
    emptyOutDir: true,
    modulePreload: false,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    rolldownOptions: {
      output: {
        codeSplitting: false,
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith(".css")) ? "assets/index-[hash][extname]" : "assets/[name]-[hash][extname]",
      },
    },
  },
});
