export function EditorPage() {
  return <div />;
}
