export function OverlayPage() {
  return <canvas />;
}
