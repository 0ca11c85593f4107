package com.example.app;

import java.util.List;
import static java.lang.Math.max;

@SuppressWarnings("unchecked")
public class Main extends Base implements Runnable {
    private static final String S = "{";
    @Override
    public void run() throws Exception {
        new Thread(new Runnable() { public void run() { } }).start();
    }
    public static void main(String[] args) { String t = """
        } text block {
        """; }
    interface Listener { void on(int x); }
    enum Mode { A, B; int code() { return 1; } }
}
