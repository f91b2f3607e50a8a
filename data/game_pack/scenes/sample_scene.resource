<resources>
	<resource name="sample_scene" type="resource_scene">
		<object name="sample_window" marker="*" motion="samples.window" local="1 0 0 0 1 0 0 0 1 512 384 0">
			<animation name="appear" speed="0.5"/>
			<animation name="move" speed="2" loop="1"/>
			<geometry name="picture" model="samples.quad" collision="samples.l_shape" local="200 0 0 0 200 0 0 0 1 -250 0 0"/>
			<geometry name="runner" model="samples.sheet" local="128 0 0 0 128 0 0 0 1 0 0 0">
				<animation name="run" loop="true"/>
			</geometry>
			<geometry name="blob" model="samples.morph" local="64 0 0 0 64 0 0 0 1 150 -150 0">
				<animation name="wave" speed="1.5" loop="1"/>
			</geometry>
			<geometry name="arm" model="samples.skin" local="100 0 0 0 100 0 0 0 1 250 -50 0">
				<animation name="bend" loop="1"/>
			</geometry>
			<object name="caption" text_id="sample_caption" sort="1"/>
			<particles name="sparks" effect="sparks.sparkle" local="1 0 0 0 1 0 0 0 1 0 -200 0">
				<animation name="play" loop="1"/>
			</particles>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" ignore_rect="true" text="Velmora sample scene" local="1 0 0 0 1 0 0 0 1 -120 160 0"/>
		</object>
	</resource>
</resources>
